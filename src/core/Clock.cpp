/*
 * Supplies time in seconds, either from the steady clock or from a value that callers move by
 * hand, with Unix time beside it. Both SleepUntil versions block until a deadline on the clock's
 * own time line and return false once stop is requested. ManualClock guards its time and its Unix
 * origin with one mutex, and Advance and Set wake its sleepers.
 */
#include "vexora/core/Clock.h"

#include <cmath>

#include "vexora/core/Check.h"

namespace vexora {

RealClock::RealClock() : origin_(std::chrono::steady_clock::now()) {}

double RealClock::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
}

bool RealClock::SleepUntil(double deadline, std::stop_token stop) {
  // Both are local, so nobody can notify them: the wait ends at the deadline or on a stop request.
  std::mutex m;
  std::condition_variable_any cv;
  std::unique_lock lock(m);
  auto until = origin_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                             std::chrono::duration<double>(deadline));
  // wait_until with a stop token returns early, and true, once stop is requested.
  cv.wait_until(lock, stop, until, [] { return false; });
  return !stop.stop_requested();
}

std::int64_t SystemWallClock::UnixMillis() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::int64_t SystemWallClock::UnixNanos() const {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

ManualClock::ManualClock(double start_seconds, std::int64_t unix_origin_ms)
    : now_(start_seconds), unix_origin_ms_(unix_origin_ms) {}

double ManualClock::Now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

bool ManualClock::SleepUntil(double deadline, std::stop_token stop) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, stop, [&] { return now_ >= deadline; });
  return !stop.stop_requested();
}

std::int64_t ManualClock::UnixMillis() const {
  std::lock_guard lock(mutex_);
  // The fraction is cut off: an origin of 0 and now_ at 1.2345 give 1234.
  return unix_origin_ms_ + static_cast<std::int64_t>(now_ * 1000.0);
}

std::int64_t ManualClock::UnixNanos() const {
  std::lock_guard lock(mutex_);
  // The origin is scaled as an integer, because a double can't hold present-day Unix nanoseconds
  // exactly.
  return unix_origin_ms_ * 1'000'000 + std::llround(now_ * 1e9);
}

void ManualClock::Advance(double seconds) {
  VEXORA_CHECK(seconds >= 0, "ManualClock::Advance goes forward only");
  {
    std::lock_guard lock(mutex_);
    now_ += seconds;
  }
  // Notified after the lock is released, so a woken sleeper can take the mutex at once.
  changed_.notify_all();
}

void ManualClock::Set(double seconds) {
  {
    std::lock_guard lock(mutex_);
    VEXORA_CHECK(seconds >= now_, "ManualClock::Set goes forward only");
    now_ = seconds;
  }
  changed_.notify_all();
}

void ManualClock::SetUnixOrigin(std::int64_t unix_origin_ms) {
  std::lock_guard lock(mutex_);
  unix_origin_ms_ = unix_origin_ms;
}

}  // namespace vexora
