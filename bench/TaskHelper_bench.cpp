// The TaskHelper pass over 10,000 queued repeating tasks, against a plain
// loop over the same due times. Both advance a manual clock by one frame
// (1/60 s) per iteration and run the same callback (a counter) for every
// task that is due, rescheduling it from the frame's reading. Gaps run
// from 100 ms to 1 s, so a few per cent of the tasks fall due in each
// frame. The plain loop keeps the due times, gaps and callbacks in flat
// arrays; the ratio is the cost of the scheduler's shared cells, list and
// clock reading over that. A second baseline runs the plain loop over the
// same kind of shared cells in a vector, which leaves the list and the
// pass's bookkeeping as the difference. Each benchmark reports its allocations per pass
// (allocs/pass, counted by the replaced global operator new): the pass
// walks the list in place, so a copy of it would show here.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "vexora/core/GameObject.h"
#include "vexora/core/Time.h"
#include "vexora/utils/TaskHelper.h"
#include "SteppedEngine.h"
// Replaces the global operator new: included in this file only.
#include "../tests/support/vexora_test/AllocationCounter.h"

namespace {

using namespace vexora;
using test::AllocationCounter;

constexpr int kTasks = 10000;
using bench::kFrame;
using Frame = bench::ManualFrame;

float GapOf(int i) { return 100.0f + 9.0f * static_cast<float>(i % 101); }

template <class Body>
void Measure(benchmark::State& state, Frame& frame, const long& calls, Body body) {
  for (int i = 0; i < 120; ++i) {  // two seconds: every task has run
    frame.clock->Advance(kFrame);
    body();
  }
  long allocations = 0;
  long passes = 0;
  const long calls_before = calls;
  for (auto _ : state) {
    frame.clock->Advance(kFrame);
    AllocationCounter::Reset();
    AllocationCounter::Start();
    body();
    AllocationCounter::Stop();
    allocations += AllocationCounter::Count();
    ++passes;
    benchmark::ClobberMemory();
  }
  state.counters["allocs/pass"] = static_cast<double>(allocations) / static_cast<double>(passes);
  state.counters["due/pass"] = static_cast<double>(calls - calls_before) / static_cast<double>(passes);
}

void BM_TaskHelperPass(benchmark::State& state) {
  Frame frame;
  TaskHelper::ResetClassState();
  auto* helper = GameObject::Create("TaskHelper")->AddComponent<TaskHelper>();
  long calls = 0;
  for (int i = 0; i < kTasks; ++i) TaskHelper::NewRoundTask(GapOf(i), [&calls](TaskHelper::GameTaskCell&) { ++calls; });
  Measure(state, frame, calls, [&] { helper->Update(); });
  if (TaskHelper::queuedCount() != kTasks) state.SkipWithError("tasks left the queue");
  TaskHelper::ResetClassState();
}

// The same tasks as flat arrays, walked with the same rule.
void BM_PlainLoop(benchmark::State& state) {
  Frame frame;
  long calls = 0;
  std::vector<float> due(kTasks);
  std::vector<float> gap(kTasks);
  std::vector<std::function<void()>> call(kTasks);
  const float start = Time::realtimeSinceStartup();
  for (int i = 0; i < kTasks; ++i) {
    const auto k = static_cast<std::size_t>(i);
    gap[k] = GapOf(i) / 1000.0f;
    due[k] = start + gap[k];
    call[k] = [&calls] { ++calls; };
  }
  Measure(state, frame, calls, [&] {
    const float now = static_cast<float>(frame.clock->Now());
    for (std::size_t k = 0; k < due.size(); ++k) {
      if (due[k] <= now) {
        due[k] = now + gap[k];
        call[k]();
      }
    }
  });
}

// The same rule over the same kind of cells, held in a plain vector: what
// the pass costs beyond the cells' own memory.
void BM_PlainLoopOverCells(benchmark::State& state) {
  Frame frame;
  long calls = 0;
  std::vector<TaskHelper::Cell> cells;
  const float start = Time::realtimeSinceStartup();
  for (int i = 0; i < kTasks; ++i) {
    auto cell = std::make_shared<TaskHelper::GameTaskCell>();
    cell->invokeGap = GapOf(i) / 1000.0f;
    cell->lastInvokeMills = start + cell->invokeGap;
    cell->roundTask = true;
    cell->call = [&calls](TaskHelper::GameTaskCell&) { ++calls; };
    cells.push_back(std::move(cell));
  }
  Measure(state, frame, calls, [&] {
    const float now = static_cast<float>(frame.clock->Now());
    for (const TaskHelper::Cell& cell : cells) {
      if (cell->lastInvokeMills <= now) {
        cell->lastInvokeMills = now + cell->invokeGap;
        cell->call(*cell);
      }
    }
  });
}

BENCHMARK(BM_TaskHelperPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoopOverCells)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
