#pragma once
// The hand-over of received messages from the client's receiving thread to
// the main thread: a concurrent first-in-first-out queue of pooled records.
//
// Thread-safe for any number of writers and readers; in practice the
// splitter writes and the client's Updater reads. Records come out in the
// order they went in. The splitter queues all frames of one read with
// EnqueueMany and the Updater takes everything queued with DequeueAll, one
// lock each, so the two threads meet once per read and once per frame.
//
// The queue also counts what is received and not yet dispatched (records
// and the bytes of their `data`): the writer adds when it queues, the reader subtracts
// with Dispatched() once it has handled records, so records taken out but
// still waiting on the reader's side keep counting. The receiving thread
// stops reading while Saturated(), which pushes a flooding server back
// through the transport's flow control, and reads again once Drained().
//
// The queue holds records but does not own their memory: the reader returns
// each one to its pool after use, and records still queued when the queue
// is destroyed go back to the pool then.

#include <atomic>
#include <cstddef>
#include <span>
#include <vector>

#include "vexora/net/PointerQueue.h"
#include "vexora/net/ReceiveData.h"

namespace vexora {

template <class Client>
class ReceiveQueue {
 public:
  using Record = ReceiveData<Client>;

  // Undispatched records or payload bytes beyond which reading stops.
  static constexpr std::size_t kMaxPendingRecords = 65'536;
  static constexpr std::size_t kMaxPendingBytes = std::size_t{4} << 20;

  ReceiveQueue() = default;
  ~ReceiveQueue() {
    Record* record = nullptr;
    while (TryDequeue(record)) Record::Return(record);
  }
  ReceiveQueue(const ReceiveQueue&) = delete;
  ReceiveQueue& operator=(const ReceiveQueue&) = delete;

  // One record carrying `payloadBytes` bytes of payload.
  void Enqueue(Record* record, std::size_t payloadBytes = 0) {
    Count(1, payloadBytes);
    queue_.Enqueue(record);
  }

  // All of `records`, in order, carrying `payloadBytes` bytes of payload in
  // all, under one lock.
  void EnqueueMany(std::span<Record* const> records, std::size_t payloadBytes) {
    if (records.empty()) return;
    Count(records.size(), payloadBytes);
    std::vector<void*>& items = Scratch();
    items.assign(records.begin(), records.end());
    queue_.EnqueueMany(items);
  }

  // The oldest record, or false when the queue was seen empty.
  bool TryDequeue(Record*& record) {
    void* item = nullptr;
    if (!queue_.TryDequeue(item)) return false;
    record = static_cast<Record*>(item);
    return true;
  }

  // Moves every record queued now, in order, to the end of `out`: later
  // arrivals are not included. Returns how many were moved.
  std::size_t DequeueAll(std::vector<Record*>& out) {
    std::vector<void*>& items = Scratch();
    items.clear();
    const std::size_t n = queue_.DequeueMany(items, static_cast<std::size_t>(-1));
    out.reserve(out.size() + n);
    for (void* item : items) out.push_back(static_cast<Record*>(item));
    return n;
  }

  // The reader has handled `records` records with `payloadBytes` bytes.
  void Dispatched(std::size_t records, std::size_t payloadBytes) {
    pendingRecords_.fetch_sub(records, std::memory_order_acq_rel);
    pendingBytes_.fetch_sub(payloadBytes, std::memory_order_acq_rel);
  }

  // Records queued and not yet taken out.
  std::size_t Size() const { return queue_.Size(); }
  // Records and payload bytes received and not yet dispatched.
  std::size_t PendingRecords() const { return pendingRecords_.load(std::memory_order_acquire); }
  std::size_t PendingBytes() const { return pendingBytes_.load(std::memory_order_acquire); }

  // More undispatched than the bounds allow: stop reading.
  bool Saturated() const { return PendingRecords() > kMaxPendingRecords || PendingBytes() > kMaxPendingBytes; }
  // Down to half of both bounds: reading may go on. The gap keeps a reader
  // from stopping and starting again on every frame.
  bool Drained() const {
    return PendingRecords() <= kMaxPendingRecords / 2 && PendingBytes() <= kMaxPendingBytes / 2;
  }

 private:
  void Count(std::size_t records, std::size_t payloadBytes) {
    pendingRecords_.fetch_add(records, std::memory_order_acq_rel);
    pendingBytes_.fetch_add(payloadBytes, std::memory_order_acq_rel);
  }

  static std::vector<void*>& Scratch() {
    thread_local std::vector<void*> scratch;
    return scratch;
  }

  PointerQueue queue_;
  std::atomic<std::size_t> pendingRecords_{0};
  std::atomic<std::size_t> pendingBytes_{0};
};

}  // namespace vexora
