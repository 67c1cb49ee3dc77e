#pragma once
// An engine on a manual clock for benchmarks that time whole frames, and
// the measuring loop they share: a warm-up, then per iteration one body
// (a frame and whatever else is timed) with the global operator new calls
// counted. The including benchmark replaces operator new with
// tests/support's AllocationCounter (in exactly one file of the program).

#include <benchmark/benchmark.h>

#include <memory>

#include "vexora/core/Clock.h"
#include "vexora/core/Engine.h"

namespace vexora::bench {

struct SteppedEngine {
  explicit SteppedEngine(double frame_seconds) : frame(frame_seconds), clock(std::make_shared<ManualClock>()), engine(Options(clock)) {}
  static EngineOptions Options(std::shared_ptr<ManualClock> c) {
    EngineOptions o;
    o.clock = std::move(c);
    return o;
  }
  void Tick() {
    clock->Advance(frame);
    engine.Tick();
  }

  double frame;
  std::shared_ptr<ManualClock> clock;
  Engine engine;
};

inline constexpr double kFrame = 1.0 / 60.0;

// One 60 Hz frame already run at construction, so that every component has
// started.
struct ManualFrame : SteppedEngine {
  ManualFrame() : SteppedEngine(kFrame) { engine.Tick(); }
};

// Reports "allocs/<unit>" (allocations per iteration) and "<items>/s".
template <class Counter, class Body>
void MeasureFrames(benchmark::State& state, const char* allocs, const char* rate, int items, Body body) {
  for (int i = 0; i < 20; ++i) body();  // started and cycling
  long allocations = 0, iterations = 0;
  for (auto _ : state) {
    Counter::Reset();
    Counter::Start();
    body();
    Counter::Stop();
    allocations += Counter::Count();
    ++iterations;
    benchmark::ClobberMemory();
  }
  state.counters[allocs] = static_cast<double>(allocations) / static_cast<double>(iterations);
  state.counters[rate] = benchmark::Counter(static_cast<double>(iterations) * items, benchmark::Counter::kIsRate);
}

}  // namespace vexora::bench
