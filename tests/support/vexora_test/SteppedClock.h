#pragma once
// Virtual time for an engine and the threads that sleep on its clock (the
// network clients' heartbeat threads). Unlike a plain manual clock it counts
// its sleepers: after Advance, a test waits until every sleeping thread has
// handled the step and gone back to sleep, so timed work happens at exact
// virtual seconds whatever the real scheduling. Thread-safe.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <set>
#include <stop_token>

#include "vexora/core/Clock.h"

namespace vexora::test {

class SteppedClock final : public Clock, public WallClock {
 public:
  // UnixMillis at virtual time zero.
  static constexpr std::int64_t kUnixOrigin = 1'700'000'000'000;

  double Now() const override {
    std::lock_guard lock(mutex_);
    return now_;
  }
  std::int64_t UnixMillis() const override {
    std::lock_guard lock(mutex_);
    return kUnixOrigin + static_cast<std::int64_t>(now_ * 1000.0 + 0.5);
  }
  bool SleepUntil(double deadline, std::stop_token stop) override {
    std::unique_lock lock(mutex_);
    const auto me = sleepers_.insert(deadline);
    changed_.notify_all();
    changed_.wait(lock, stop, [&] { return now_ >= deadline; });
    sleepers_.erase(me);
    changed_.notify_all();
    return !stop.stop_requested();
  }

  void Advance(double seconds) {
    {
      std::lock_guard lock(mutex_);
      now_ += seconds;
    }
    changed_.notify_all();
  }

  // Waits until exactly `count` threads sleep, each with its deadline still
  // ahead. False after `timeout` of real time.
  bool WaitForSleepers(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
      if (sleepers_.size() != count) return false;
      for (double d : sleepers_)
        if (d <= now_) return false;
      return true;
    });
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable_any changed_;
  std::multiset<double> sleepers_;
  double now_ = 0;
};

}  // namespace vexora::test
