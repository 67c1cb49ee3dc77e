#pragma once
// Paces a frame loop on the real clock, for the tools that run the engine
// at a fixed rate:
//
//   FramePacer pacer;           // 60 frames a second
//   while (running) { engine.Tick(); pacer.Wait(); }
//
// Wait() sleeps until the next frame is due. A loop that falls behind
// starts afresh from now instead of rushing through frames to catch up.

#include <chrono>

namespace vexora {

class FramePacer {
 public:
  explicit FramePacer(std::chrono::steady_clock::duration frame = std::chrono::microseconds(16667));
  void Wait();

 private:
  std::chrono::steady_clock::duration frame_;
  std::chrono::steady_clock::time_point next_;
};

}  // namespace vexora
