/*
 * Sleeps until the next frame is due; a late caller restarts the schedule at now, so no burst
 * follows.
 */
#include "vexora/core/FramePacer.h"

#include <thread>

namespace vexora {

FramePacer::FramePacer(std::chrono::steady_clock::duration frame)
    : frame_(frame), next_(std::chrono::steady_clock::now()) {}

void FramePacer::Wait() {
  next_ += frame_;
  const auto now = std::chrono::steady_clock::now();
  if (next_ > now) {
    std::this_thread::sleep_for(next_ - now);
  } else {
    next_ = now;
  }
}

}  // namespace vexora
