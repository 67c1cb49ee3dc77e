#pragma once
// A fresh engine on a manual clock for each test. Step() advances virtual
// time and ticks one frame.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "vexora/core/Engine.h"
#include "vexora/core/LogCapture.h"

namespace vexora::test {

// What recording components noted, in order.
using Journal = std::vector<std::string>;

class EngineFixture : public ::testing::Test {
 public:
  EngineFixture() : clock_(std::make_shared<ManualClock>()), engine_(MakeOptions(clock_)) {}

  // Advances the clock by `seconds`, then runs one frame.
  void Step(double seconds = 0.02) {
    clock_->Advance(seconds);
    engine_.Tick();
  }
  void Steps(int frames, double seconds = 0.02) {
    for (int i = 0; i < frames; ++i) Step(seconds);
  }

  ManualClock& clock() { return *clock_; }
  Engine& engine() { return engine_; }

  // Outlives the engine, so components may note their OnDisable and
  // OnDestroy when the engine shuts down.
  Journal j;
  LogCapture log_;

 private:
  static EngineOptions MakeOptions(std::shared_ptr<ManualClock> clock) {
    EngineOptions o;
    o.clock = std::move(clock);
    return o;
  }
  std::shared_ptr<ManualClock> clock_;
  Engine engine_;
};

}  // namespace vexora::test
