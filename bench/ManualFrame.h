#pragma once
// An engine on a manual clock for the benchmarks, one frame ticked at
// construction so that every component has started.

#include <memory>
#include <utility>

#include "vexora/core/Clock.h"
#include "vexora/core/Engine.h"

namespace vexora::bench {

inline constexpr double kFrame = 1.0 / 60.0;

struct ManualFrame {
  ManualFrame() : clock(std::make_shared<ManualClock>()), engine(Options(clock)) { engine.Tick(); }
  static EngineOptions Options(std::shared_ptr<ManualClock> c) {
    EngineOptions o;
    o.clock = std::move(c);
    return o;
  }
  // Advances the clock by one frame and runs it.
  void Tick() {
    clock->Advance(kFrame);
    engine.Tick();
  }
  std::shared_ptr<ManualClock> clock;
  Engine engine;
};

}  // namespace vexora::bench
