#pragma once
// A thread-safe, unbounded first-in-first-out queue of untyped pointers: the
// storage behind ReceiveQueue and the ReceiveData pools. Any number of
// threads may enqueue and dequeue at the same time; the order is kept
// across all of them. It does not own what it holds and never drops an item.
//
// A short lock rather than a lock-free queue: the lock-free queue's
// fence-based hand-over cannot be followed by ThreadSanitizer, which then
// reports races inside it, and the network code must stay checkable. The
// batch operations move any number of items under one lock, so a producer
// and a consumer that work in batches meet once per batch, not per item.

#include <cstddef>
#include <mutex>
#include <span>
#include <vector>

namespace vexora {

class PointerQueue {
 public:
  PointerQueue() = default;
  PointerQueue(const PointerQueue&) = delete;
  PointerQueue& operator=(const PointerQueue&) = delete;

  void Enqueue(void* item);
  // Appends all of `items`, in order, under one lock.
  void EnqueueMany(std::span<void* const> items);
  // The oldest item; false when the queue is empty.
  bool TryDequeue(void*& item);
  // Moves up to `max` of the oldest items, in order, to the end of `out`.
  // Returns how many were moved.
  std::size_t DequeueMany(std::vector<void*>& out, std::size_t max);
  std::size_t Size() const;

 private:
  void CompactLocked();

  mutable std::mutex mutex_;
  // items_[head_..] are queued; the consumed front is dropped in bulk.
  std::vector<void*> items_;
  std::size_t head_ = 0;
};

}  // namespace vexora
