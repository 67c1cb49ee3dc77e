// 10,000 running float tweens advanced by the frame loop, against a plain
// loop that computes the same eased values into an array. Both run one
// engine frame per iteration on a manual clock (1/60 s), so the ratio is
// the cost of the tween manager over the bare arithmetic: handles, slots,
// the setter call, loop bookkeeping. The tweens loop forever (in-out sine,
// yoyo) so that none ends during the run. Each benchmark reports the
// allocations per frame once running (allocs/frame, counted by the replaced
// global operator new).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "vexora/core/Clock.h"
#include "vexora/core/Engine.h"
#include "vexora/tween/Easing.h"
#include "vexora/tween/TweenManager.h"
#include "SteppedEngine.h"
// Replaces the global operator new: included in this file only.
#include "../tests/support/vexora_test/AllocationCounter.h"

namespace {

using namespace vexora;
using test::AllocationCounter;

constexpr int kTweens = 10000;
using bench::kFrame;
using Frame = bench::ManualFrame;

// Durations 1.0 to 1.9 s, so the tweens are not all in step.
float DurationOf(int i) { return 1.0f + 0.1f * static_cast<float>(i % 10); }
float EndOf(int i) { return 10.0f + static_cast<float>(i % 7); }

template <class Body>
void Measure(benchmark::State& state, std::vector<float>& values, Body body) {
  for (int i = 0; i < 10; ++i) body();  // running: every tween has started
  long allocations = 0;
  long frames = 0;
  for (auto _ : state) {
    AllocationCounter::Reset();
    AllocationCounter::Start();
    body();
    AllocationCounter::Stop();
    allocations += AllocationCounter::Count();
    ++frames;
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["tweens/s"] =
      benchmark::Counter(static_cast<double>(frames) * kTweens, benchmark::Counter::kIsRate);
}

void BM_TweenManager(benchmark::State& state) {
  Frame frame;
  std::vector<float> values(kTweens, 0.0f);
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[static_cast<std::size_t>(i)];
    TweenManager::To<float>([v] { return *v; }, [v](float x) { *v = x; }, EndOf(i), DurationOf(i))
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
  }
  Measure(state, values, [&] { frame.Tick(); });
  if (TweenManager::ActiveCount() != kTweens) state.SkipWithError("tweens ended early");
  TweenManager::KillAll();
}

// The same values, computed by hand: elapsed time per item, yoyo by loop
// parity, the in-out sine curve, then the lerp.
void BM_PlainLoop(benchmark::State& state) {
  Frame frame;
  std::vector<float> values(kTweens, 0.0f);
  std::vector<float> elapsed(kTweens, 0.0f);
  std::vector<int> loops(kTweens, 0);
  auto body = [&] {
    frame.Tick();
    const float dt = static_cast<float>(kFrame);
    for (int i = 0; i < kTweens; ++i) {
      const auto k = static_cast<std::size_t>(i);
      const float d = DurationOf(i);
      elapsed[k] += dt;
      while (elapsed[k] >= d) {
        elapsed[k] -= d;
        ++loops[k];
      }
      float u = elapsed[k] / d;
      if (loops[k] % 2 != 0) u = 1.0f - u;
      values[k] = EndOf(i) * Easing::Evaluate(Ease::InOutSine, u);
    }
  };
  Measure(state, values, body);
}

BENCHMARK(BM_TweenManager)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
