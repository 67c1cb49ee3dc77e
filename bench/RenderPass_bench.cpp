// The render pass (cull every renderer against the camera, sort, raise
// visibility moments) over 10,000 sprite renderers whose visibility does not
// change: the counter allocs_per_frame must read 0.
//
//   build-release/bench/vexora_RenderPass_bench

#include <benchmark/benchmark.h>

#include <memory>

#include "vexora/assets/Sprite.h"
#include "vexora/assets/Texture2D.h"
#include "vexora/core/Clock.h"
#include "vexora/core/Engine.h"
#include "vexora/core/GameObject.h"
#include "vexora/render/Camera.h"
#include "vexora/render/RenderPass.h"
#include "vexora/render/SpriteRenderer.h"
// Replaces the global operator new: included in this file only.
#include "../tests/support/vexora_test/AllocationCounter.h"

namespace vexora {
namespace {

void BM_RenderPassNoChange(benchmark::State& state) {
  EngineOptions options;
  options.clock = std::make_shared<ManualClock>();
  Engine engine(options);
  Texture2D texture(16, 16, "bench");
  auto sprite = Sprite::Create(&texture, Rect(0, 0, 16, 16));
  GameObject* cam = GameObject::Create("Main Camera");
  cam->transform()->SetPosition(Vector3(0, 0, -10));
  cam->AddComponent<Camera>();
  for (int i = 0; i < 10000; ++i) {
    GameObject* go = GameObject::Create("s");
    // Half inside the view, half far outside it.
    const float x = (i % 2 == 0) ? static_cast<float>(i % 100) * 0.1f - 5 : 500.0f + static_cast<float>(i);
    go->transform()->SetPosition(Vector3(x, static_cast<float>(i % 50) * 0.1f - 2.5f, 0));
    go->AddComponent<SpriteRenderer>()->SetSprite(sprite.get());
  }
  RenderPass::Run();  // the first pass makes half of them visible and sizes every list
  RenderPass::Run();
  long allocations = 0;
  for (auto _ : state) {
    test::AllocationCounter::Reset();
    test::AllocationCounter::Start();
    RenderPass::Run();
    test::AllocationCounter::Stop();
    allocations += test::AllocationCounter::Count();
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RenderPassNoChange)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vexora

BENCHMARK_MAIN();
