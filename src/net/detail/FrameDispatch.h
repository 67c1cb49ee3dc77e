#pragma once
// The main-thread side of a client's received-message queue, shared by both
// clients' Updaters: which records one frame dispatches, in what order, and
// how they go back to the pool.
//
// A frame dispatches at most what was queued when its dispatch began (a
// server that floods cannot keep one frame busy forever) and stops early
// once it has spent the time budget, by the engine's clock; the rest waits,
// in order, for the next frame. Records handled go back to the pool in one
// batch at the end of the frame, and the queue's undispatched count drops
// then, so a receiving thread stopped by a flood reads again.
//
// A record whose handling throws is freed, not pooled; the exception ends
// the frame's dispatch and the records behind it are dispatched next frame.
//
// Main thread only.

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

#include "vexora/core/Clock.h"
#include "vexora/net/ReceiveQueue.h"

namespace vexora::detail {

template <class Client>
class FrameDispatch {
 public:
  using Record = ReceiveData<Client>;

  // Time one frame may spend dispatching before it leaves the rest.
  static constexpr double kBudgetSeconds = 0.008;
  // Records handled between two looks at the clock.
  static constexpr std::size_t kClockStride = 16;

  explicit FrameDispatch(ReceiveQueue<Client>& queue) : queue_(queue) {}
  FrameDispatch(const FrameDispatch&) = delete;
  FrameDispatch& operator=(const FrameDispatch&) = delete;
  ~FrameDispatch() {
    for (std::size_t k = next_; k < taken_.size(); ++k) Record::Return(taken_[k]);
  }

  // Dispatches this frame's share, calling `handle(record)` for each, in
  // arrival order. `handle` must not keep the record (it may move the
  // payload out).
  template <class Handle>
  void Run(const Clock& clock, Handle&& handle) {
    // Drops the slots of records already handled, so that a flood that
    // never quite drains does not grow the list.
    taken_.erase(taken_.begin(), taken_.begin() + static_cast<std::ptrdiff_t>(next_));
    next_ = 0;
    // The lock is taken only when something new was queued: an uncapped
    // frame loop would otherwise contend with the receiving thread on every
    // empty frame.
    if (queue_.PendingRecords() > Waiting()) queue_.DequeueAll(taken_);
    const std::size_t end = taken_.size();
    if (next_ == end) return;
    const double deadline = clock.Now() + kBudgetSeconds;
    Finish finish{*this};
    std::size_t sinceClock = 0;
    while (next_ < end) {
      Record* record = taken_[next_++];
      finish.bytes += Bytes(*record);
      ++finish.records;
      // Freed, not pooled, when the handling throws.
      std::unique_ptr<Record> owned(record);
      handle(*owned);
      done_.push_back(owned.release());
      if (++sinceClock == kClockStride) {
        sinceClock = 0;
        if (clock.Now() >= deadline) break;
      }
    }
  }

  // Taken out of the queue and not yet dispatched.
  std::size_t Waiting() const { return taken_.size() - next_; }

 private:
  // Returns the handled records and settles the count, thrown or not.
  struct Finish {
    FrameDispatch& d;
    std::size_t records = 0;
    std::size_t bytes = 0;
    ~Finish() {
      Record::ReturnMany(d.done_);
      d.done_.clear();
      if (records > 0) d.queue_.Dispatched(records, bytes);
    }
  };

  // The payload size as the splitter counted it, read before the handler
  // takes the payload.
  static std::size_t Bytes(const Record& record) { return record.data ? record.data->size() : 0; }

  ReceiveQueue<Client>& queue_;
  std::vector<Record*> taken_;
  std::size_t next_ = 0;
  std::vector<Record*> done_;
};

}  // namespace vexora::detail
