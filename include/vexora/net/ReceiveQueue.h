#pragma once
// The hand-over of received messages from the client's receiving thread to
// the main thread: a concurrent first-in-first-out queue of pooled records.
//
// Thread-safe for any number of writers and readers; in practice the
// splitter writes and the client's Updater reads. Records come out in the
// order they went in. The queue holds records but does not own their
// memory: the reader returns each one to its pool after use, and records
// still queued when the queue is destroyed go back to the pool then.

#include <cstddef>

#include "vexora/net/PointerQueue.h"
#include "vexora/net/ReceiveData.h"

namespace vexora {

template <class Client>
class ReceiveQueue {
 public:
  using Record = ReceiveData<Client>;

  ReceiveQueue() = default;
  ~ReceiveQueue() {
    Record* record = nullptr;
    while (TryDequeue(record)) Record::Return(record);
  }
  ReceiveQueue(const ReceiveQueue&) = delete;
  ReceiveQueue& operator=(const ReceiveQueue&) = delete;

  void Enqueue(Record* record) { queue_.Enqueue(record); }

  // The oldest record, or false when the queue was seen empty.
  bool TryDequeue(Record*& record) {
    void* item = nullptr;
    if (!queue_.TryDequeue(item)) return false;
    record = static_cast<Record*>(item);
    return true;
  }

  std::size_t Size() const { return queue_.Size(); }

 private:
  PointerQueue queue_;
};

}  // namespace vexora
