// A skeleton of 30 bones (a tree four levels deep, every bone turning on
// linear keys, one 6-pixel attachment per bone) posed and drawn 1,000
// times per frame: the whole engine frame (1,000 SkeletonAnimation updates,
// culling, drawing into the 1280x720 offscreen target), and the posing
// alone. The baseline draws the same 30,000 quads as plain SpriteRenderers
// in the same frame loop. "fps" is frames per second.
//
//   build-release/bench/vexora_SkeletonFrame_bench --benchmark_min_time=2

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "vexora/animation/SkeletonAnimation.h"
#include "vexora/animation/SkeletonInstance.h"
#include "vexora/assets/Sprite.h"
#include "vexora/assets/Texture2D.h"
#include "vexora/core/Clock.h"
#include "vexora/core/Engine.h"
#include "vexora/core/GameObject.h"
#include "vexora/render/Camera.h"
#include "vexora/render/FrameRenderer.h"
#include "vexora/render/Screen.h"
#include "vexora/render/SpriteRenderer.h"

namespace vexora {
namespace {

// Bones times figures gives the 30,000 quads a frame that the skeleton scene and the sprite
// baseline both draw; change either constant and both follow.
constexpr int kBones = 30;
constexpr int kFigures = 1000;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

std::shared_ptr<const SkeletonData> BenchSkeleton() {
  std::string bones = R"({"name": "b0"})", slots, timelines;
  // Starts at 1 because b0 is seeded above as the root without a parent. The parent index (i - 1)
  // / 2 builds a binary tree in which a parent always precedes its children: b1 and b2 hang from
  // b0, b29 from b14. The y offset cycles through -1, 0 and 1.
  for (int i = 1; i < kBones; ++i)
    bones += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string((i - 1) / 2) +
             R"(", "x": 4, "y": )" + std::to_string(i % 3 - 1) + "}";
  for (int i = 0; i < kBones; ++i) {
    const std::string n = std::to_string(i);
    slots += std::string(i ? ", " : "") + R"({"name": "s)" + n + R"(", "bone": "b)" + n +
             R"(", "attachment": "a", "attachments": {"a": {"sprite": "px", "width": 6, "height": 6}}})";
    // The first and last keys share angle 0, so a repeat after one second joins without a jump.
    timelines += std::string(i ? ", " : "") + R"("b)" + n +
                 R"(": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 40}, {"time": 1, "angle": 0}]})";
  }
  const std::string json = R"({"bones": [)" + bones + R"(], "slots": [)" + slots +
                           R"(], "animations": {"sway": {"bones": {)" + timelines + "}}}}";
  std::string error;
  std::shared_ptr<const SkeletonData> data = SkeletonData::Parse(json, "bench", &error);
  if (!data) throw std::runtime_error(error);
  return data;
}

// Figures on a grid over the view (camera size 3.6: 100 pixels per unit).
Vector3 PositionOf(int i) {
  const int cols = 40;
  // 40 columns by 25 rows hold the 1,000 figures: i = 999 is column 39, row 24, at about (5.7,
  // 3.18), still inside the view's half extents of 6.4 by 3.6.
  return {-6.0f + static_cast<float>(i % cols) * 0.3f, -3.3f + static_cast<float>(i / cols) * 0.27f, 0};
}

// Member order matters: clock is declared before engine because the engine's options are built
// from it, and sprite comes after texture so that it is destroyed first.
struct Scene {
  Scene() : clock(std::make_shared<ManualClock>()), engine(Options(clock)) {
    Screen::SetResolution(kWidth, kHeight);
    frame = FrameRenderer::CreateOffscreen(kWidth, kHeight);
    // Frame() only ticks the engine and never calls Render itself, so drawing depends on this
    // attachment. The scene keeps ownership.
    FrameRenderer::Attach(frame.get());
    texture = std::make_unique<Texture2D>(4, 4, "px");
    texture->Apply();
    sprite = Sprite::Create(texture.get(), Rect(0, 0, 4, 4));
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition(Vector3(0, 0, -10));
    cam->AddComponent<Camera>()->SetOrthographicSize(3.6f);
  }
  ~Scene() {
    // Runs before the members are destroyed, so the renderer is detached while it still exists.
    FrameRenderer::Attach(nullptr);
    Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight);
  }
  static EngineOptions Options(std::shared_ptr<ManualClock> c) {
    EngineOptions o;
    o.clock = std::move(c);
    return o;
  }
  void Frame() {
    // A fixed step, taken before the tick, gives each frame the same animation time however long
    // it takes to compute.
    clock->Advance(1.0 / 60);
    engine.Tick();
  }
  std::shared_ptr<ManualClock> clock;
  Engine engine;
  std::unique_ptr<FrameRenderer> frame;
  std::unique_ptr<Texture2D> texture;
  std::unique_ptr<Sprite> sprite;
};

void Fps(benchmark::State& state) {
  // kIsRate divides the count by the measured time, so 250 iterations in 2 seconds read 125. Call
  // it after the timing loop, when the count is complete.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SkeletonsPosedAndDrawn(benchmark::State& state) {
  Scene scene;
  auto data = BenchSkeleton();
  for (int i = 0; i < kFigures; ++i) {
    GameObject* go = GameObject::Create("figure");
    go->transform()->SetPosition(PositionOf(i));
    auto* s = go->AddComponent<SkeletonAnimation>();
    // Every attachment name resolves to the one shared sprite. The lambda holds the scene by
    // reference, so it must not outlive it.
    s->SetSpriteResolver([&scene](const std::string&) { return scene.sprite.get(); });
    s->SetSkeletonData(data);
    s->SetAnimationName("sway");
  }
  scene.Frame();  // Start plays "sway" everywhere
  for (auto _ : state) scene.Frame();
  Fps(state);
  state.SetItemsProcessed(state.iterations() * kFigures);
}
BENCHMARK(BM_SkeletonsPosedAndDrawn)->Unit(benchmark::kMillisecond);

// Needs no engine or scene: the instances are advanced directly, leaving out component updates,
// culling and drawing.
void BM_SkeletonsPosedOnly(benchmark::State& state) {
  auto data = BenchSkeleton();
  std::vector<SkeletonInstance> figures(kFigures);
  for (SkeletonInstance& f : figures) {
    f.SetData(data);
    f.state()->SetAnimation(0, "sway", true);
  }
  for (auto _ : state) {
    for (SkeletonInstance& f : figures) f.Advance(1.0f / 60);
    benchmark::DoNotOptimize(figures.back().skeleton()->bones().back().worldX);
  }
  Fps(state);
  state.SetItemsProcessed(state.iterations() * kFigures);
}
BENCHMARK(BM_SkeletonsPosedOnly)->Unit(benchmark::kMillisecond);

// Baseline: the same number of 6-pixel quads as still sprites.
void BM_SpritesBaseline(benchmark::State& state) {
  Scene scene;
  // 400 / 6 is about 66.7 pixels per unit, so the 4-pixel sprite spans 0.06 units, which is 6
  // target pixels at 100 per unit.
  auto six = Sprite::Create(scene.texture.get(), Rect(0, 0, 4, 4), Vector2(0.5f, 0.5f), 400.0f / 6.0f);
  for (int i = 0; i < kFigures * kBones; ++i) {
    GameObject* go = GameObject::Create("s");
    // Each run of 30 sprites clusters at one figure's position, 6 across and 5 up. For i = 47 that
    // is figure 1, column 5, row 17 / 6 = 2, an offset of (0.20, 0.08).
    go->transform()->SetPosition(PositionOf(i / kBones) + Vector3(0.04f * static_cast<float>(i % 6),
                                                                  0.04f * static_cast<float>(i % kBones / 6), 0));
    go->AddComponent<SpriteRenderer>()->SetSprite(six.get());
  }
  scene.Frame();
  for (auto _ : state) scene.Frame();
  Fps(state);
  // Items here are quads, not figures as in the skeleton benchmarks, so compare fps rather than
  // items per second.
  state.SetItemsProcessed(state.iterations() * kFigures * kBones);
}
BENCHMARK(BM_SpritesBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vexora

BENCHMARK_MAIN();
