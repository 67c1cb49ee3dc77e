// BetterList against std::vector over repeated cycles of the same sizes:
// grow by n items, clear, grow by n again, release. Each benchmark reports
// the allocations per cycle once warm (allocs/cycle, counted by the replaced
// global operator new) and the items added per second (two per cycle and n).
//
// BetterList runs beside a live engine (the pool's clean step reads its
// frame counter); time stands still, so the clean step runs once and then
// waits for the next frame, as it does within one frame of a game. The
// vector benchmarks run beside the same engine, for equal conditions.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "vexora/collections/BetterList.h"
#include "vexora/core/Clock.h"
#include "vexora/core/Engine.h"
// Replaces the global operator new: included in this file only.
#include "../tests/support/vexora_test/AllocationCounter.h"

namespace {

using namespace vexora;

constexpr int kWarmCycles = 8;

struct Engaged {
  Engaged() : engine(Options()) { engine.Tick(); }
  static EngineOptions Options() {
    EngineOptions o;
    o.clock = std::make_shared<ManualClock>();
    return o;
  }
  Engine engine;
};

struct Task;

// The items: ints, and pointers as a task list holds them.
template <class T>
T Item(int i) {
  if constexpr (std::is_pointer_v<T>) {
    return reinterpret_cast<T>(static_cast<std::uintptr_t>(i) * 16);
  } else {
    return static_cast<T>(i);
  }
}

// One cycle: grow by n, clear, grow by n again, release.
template <class T>
void Cycle(BetterList<T>& list, int n, bool reserve) {
  if (reserve) list.Reserve(n);
  for (int i = 0; i < n; ++i) list.Add(Item<T>(i));
  benchmark::DoNotOptimize(list.buffer.data());
  list.Clear();
  for (int i = 0; i < n; ++i) list.Add(Item<T>(i));
  benchmark::DoNotOptimize(list.buffer.data());
  list.Release();
}

template <class T>
void Cycle(std::vector<T>& list, int n, bool reserve) {
  if (reserve) list.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) list.push_back(Item<T>(i));
  benchmark::DoNotOptimize(list.data());
  list.clear();
  for (int i = 0; i < n; ++i) list.push_back(Item<T>(i));
  benchmark::DoNotOptimize(list.data());
  std::vector<T>().swap(list);
}

// Arguments: n, reserve (0 or 1), held (0 or 1). A held list lives in an
// owner that outlives the cycles, as a component's list does; a local list
// is made for each cycle.
template <class List>
void BM_Cycles(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool reserve = state.range(1) != 0;
  const bool held = state.range(2) != 0;
  Engaged engaged;
  auto owner = std::make_unique<List>();
  benchmark::DoNotOptimize(owner.get());
  auto cycle = [&] {
    if (held) {
      Cycle(*owner, n, reserve);
    } else {
      List list;
      Cycle(list, n, reserve);
    }
  };
  for (int i = 0; i < kWarmCycles; ++i) cycle();
  test::AllocationCounter::Start();
  const long before = test::AllocationCounter::Count();
  for (auto _ : state) cycle();
  const long allocations = test::AllocationCounter::Count() - before;
  state.counters["allocs/cycle"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * 2 * n);
}

void Arguments(benchmark::internal::Benchmark* b) {
  b->ArgNames({"n", "reserve", "held"});
  b->ArgsProduct({{16, 256, 4096, 65536}, {0, 1}, {0, 1}});
}

BENCHMARK(BM_Cycles<BetterList<int>>)->Apply(Arguments);
BENCHMARK(BM_Cycles<std::vector<int>>)->Apply(Arguments);
BENCHMARK(BM_Cycles<BetterList<Task*>>)->Apply(Arguments);
BENCHMARK(BM_Cycles<std::vector<Task*>>)->Apply(Arguments);

}  // namespace

BENCHMARK_MAIN();
