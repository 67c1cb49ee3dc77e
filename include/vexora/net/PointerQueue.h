#pragma once
// A thread-safe, unbounded first-in-first-out queue of untyped pointers: the
// storage behind ReceiveQueue and the ReceiveData pools. Any number of
// threads may enqueue and dequeue at the same time; the order is kept
// across all of them. It does not own what it holds and never drops an item.
//
// A short lock rather than a lock-free queue: the lock-free queue's
// fence-based hand-over cannot be followed by ThreadSanitizer, which then
// reports races inside it, and the network code must stay checkable. Each
// operation holds the lock for a few instructions.

#include <cstddef>
#include <deque>
#include <mutex>

namespace vexora {

class PointerQueue {
 public:
  PointerQueue() = default;
  PointerQueue(const PointerQueue&) = delete;
  PointerQueue& operator=(const PointerQueue&) = delete;

  void Enqueue(void* item);
  // The oldest item; false when the queue is empty.
  bool TryDequeue(void*& item);
  std::size_t Size() const;

 private:
  mutable std::mutex mutex_;
  std::deque<void*> items_;
};

}  // namespace vexora
