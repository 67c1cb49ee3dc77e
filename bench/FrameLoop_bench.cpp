// The cost of the frame loop per component: a component with a per-frame
// moment against a plain virtual call over the same objects, and components
// without one against an empty engine. Bulk destruction and activation are
// measured at growing sizes: their time should grow with the count, not
// with its square.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "vexora/core/Behaviour.h"
#include "vexora/core/Engine.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Template.h"

namespace {

using namespace vexora;

constexpr int kComponents = 10'000;

class Ticked : public Behaviour {
 public:
  void Update() override { benchmark::DoNotOptimize(++count); }
  long count = 0;
};

class Quiet : public Behaviour {};

EngineOptions ManualOptions() {
  EngineOptions o;
  o.clock = std::make_shared<ManualClock>();  // time stands still: no fixed steps
  return o;
}

template <class T>
std::vector<Behaviour*> Populate(int n) {
  std::vector<Behaviour*> out;
  out.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) out.push_back(GameObject::Create("c")->AddComponent<T>());
  return out;
}

void BM_Tick_TickedComponents(benchmark::State& state) {
  Engine engine(ManualOptions());
  Populate<Ticked>(kComponents);
  engine.Tick();  // Start
  for (auto _ : state) engine.Tick();
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_Tick_TickedComponents);

// The same objects called directly through the virtual moment.
void BM_VirtualCall_SameObjects(benchmark::State& state) {
  Engine engine(ManualOptions());
  auto objects = Populate<Ticked>(kComponents);
  for (auto _ : state)
    for (Behaviour* b : objects) b->Update();
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_VirtualCall_SameObjects);

void BM_Tick_QuietComponents(benchmark::State& state) {
  Engine engine(ManualOptions());
  Populate<Quiet>(kComponents);
  engine.Tick();  // Start, and the first call finds no per-frame moments
  for (auto _ : state) engine.Tick();
}
BENCHMARK(BM_Tick_QuietComponents);

void BM_Tick_EmptyEngine(benchmark::State& state) {
  Engine engine(ManualOptions());
  engine.Tick();
  for (auto _ : state) engine.Tick();
}
BENCHMARK(BM_Tick_EmptyEngine);

class Waiting : public Behaviour {
 public:
  void Awake() override {
    StartCoroutine([]() -> Routine {
      for (;;) co_await NextFrame{};
    }());
  }
};

// Objects with a routine each, destroyed together and removed at the end
// of one frame.
void BM_DestroyObjectsWithRoutines(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Engine engine(ManualOptions());
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<GameObject*> objects;
    objects.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      GameObject* go = GameObject::Create("w");
      go->AddComponent<Waiting>();
      objects.push_back(go);
    }
    engine.Tick();
    state.ResumeTiming();
    for (GameObject* go : objects) Object::Destroy(go);
    engine.Tick();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DestroyObjectsWithRoutines)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

// A root with a chain of `n` objects below, each the child of the one
// before, with a component each.
GameObject* MakeChain(int n) {
  GameObject* root = GameObject::Create("root");
  Transform* parent = root->transform();
  for (int i = 0; i < n; ++i) {
    GameObject* go = GameObject::Create("c", parent);
    go->AddComponent<Quiet>();
    parent = go->transform();
  }
  return root;
}

// Deactivating and activating the root of a chain reaches every level.
void BM_ToggleDeepChain(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Engine engine(ManualOptions());
  GameObject* root = MakeChain(n);
  for (auto _ : state) {
    root->SetActive(false);
    root->SetActive(true);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ToggleDeepChain)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

// Cloning a chain of objects: capture, build and activation walk it once.
void BM_CloneDeepChain(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Engine engine(ManualOptions());
  GameObject* root = MakeChain(n);
  for (auto _ : state) {
    GameObject* clone = Instantiate(*root);
    state.PauseTiming();
    Object::DestroyImmediate(clone);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CloneDeepChain)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
