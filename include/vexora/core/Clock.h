#pragma once
// Monotonic time sources for the frame loop and for threads that sleep
// (heartbeats). The engine reads one injected clock; tests use ManualClock
// and run minutes of virtual time in milliseconds.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stop_token>

namespace vexora {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since an arbitrary fixed origin; never decreases. Thread-safe.
  virtual double Now() const = 0;
  // Blocks until Now() >= deadline or `stop` is requested. Returns false when
  // woken by the stop request. Thread-safe.
  virtual bool SleepUntil(double deadline, std::stop_token stop) = 0;
  bool SleepFor(double seconds, std::stop_token stop) { return SleepUntil(Now() + seconds, std::move(stop)); }
};

// Wall time as Unix milliseconds (UTC), for time stamps and dates.
class WallClock {
 public:
  virtual ~WallClock() = default;
  // Whole milliseconds, truncated.
  virtual std::int64_t UnixMillis() const = 0;
  // The same time in nanoseconds, for callers that round; clocks without a
  // finer reading give whole milliseconds.
  virtual std::int64_t UnixNanos() const { return UnixMillis() * 1'000'000; }
};

class RealClock final : public Clock {
 public:
  RealClock();
  double Now() const override;
  bool SleepUntil(double deadline, std::stop_token stop) override;

 private:
  std::chrono::steady_clock::time_point origin_;
};

class SystemWallClock final : public WallClock {
 public:
  std::int64_t UnixMillis() const override;
  std::int64_t UnixNanos() const override;
};

// Time moves only when the test says so. Sleepers wake when Advance() passes
// their deadline. Also a wall clock: Unix time = unix_origin_ms + Now().
class ManualClock final : public Clock, public WallClock {
 public:
  explicit ManualClock(double start_seconds = 0, std::int64_t unix_origin_ms = 1'700'000'000'000);
  double Now() const override;
  bool SleepUntil(double deadline, std::stop_token stop) override;
  std::int64_t UnixMillis() const override;
  // unix_origin_ms + Now(), to the nearest nanosecond.
  std::int64_t UnixNanos() const override;

  void Advance(double seconds);
  void Set(double seconds);  // must not go backwards
  void SetUnixOrigin(std::int64_t unix_origin_ms);

 private:
  mutable std::mutex mutex_;
  std::condition_variable_any changed_;
  double now_;
  std::int64_t unix_origin_ms_;
};

}  // namespace vexora
