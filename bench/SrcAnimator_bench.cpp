// 10,000 SrcAnimator clips stepped each frame (after LateUpdate, by the
// engine's clip table), against a plain loop doing the same per-clip work by
// hand: the scene-time check, the frame set on the image and the frame
// advance with looping.
//
// Each iteration is one engine frame (1/60 s on a manual clock) with every
// clip due a frame (60 frames a second or more). The clips sit on
// interface rectangles with an image, so they are always visible. Both
// scenes hold the same 10,000 objects, so BM_EngineOnly, the same scene
// with no clip work, is the floor both stand on; BM_EmptyMoments adds the
// engine's cost of calling 10,000 empty LateUpdate moments. allocs/frame counts the
// global operator new calls per frame once running.
//
// The work is memory-bound, so other processes on the machine move the
// figures a lot; compare medians of interleaved repetitions:
//   --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
//   --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "vexora/assets/Sprite.h"
#include "vexora/assets/Texture2D.h"
#include "SteppedEngine.h"
#include "vexora/core/Behaviour.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Time.h"
#include "vexora/sprites/SrcAnimator.h"
#include "vexora/ui/Image.h"
#include "vexora/ui/RectTransform.h"
// Replaces the global operator new: included in this file only.
#include "../tests/support/vexora_test/AllocationCounter.h"

namespace {

using namespace vexora;
using test::AllocationCounter;

constexpr int kClips = 10000;
constexpr int kFrames = 10;
constexpr double kFrame = 1.0 / 60.0;

struct Scene {
  Scene() : stepped(kFrame), texture(32, 32, "fx") {
    for (int i = 0; i < kFrames; ++i) {
      sprites.push_back(Sprite::Create(&texture, Rect(0, 0, 32, 32), Vector2(0.5f, 0.5f), 100, "fx_" + std::to_string(i)));
      frames.push_back(sprites.back().get());
    }
    for (int i = 0; i < kClips; ++i) {
      GameObject* go = GameObject::Create("icon");
      go->AddComponent<RectTransform>();
      objects.push_back(go);
    }
  }
  void Tick() { stepped.Tick(); }

  bench::SteppedEngine stepped;
  Texture2D texture;
  std::vector<std::unique_ptr<Sprite>> sprites;
  std::vector<Sprite*> frames;
  std::vector<GameObject*> objects;
};

template <class Body>
void Measure(benchmark::State& state, Body body) {
  bench::MeasureFrames<AllocationCounter>(state, "allocs/frame", "clips/s", kClips, body);
}

void BM_SrcAnimator(benchmark::State& state) {
  Scene scene;
  std::vector<SrcAnimator*> clips;
  for (GameObject* go : scene.objects) {
    auto* a = go->AddComponent<SrcAnimator>();
    a->SetClips(scene.frames, 120);
    clips.push_back(a);
  }
  Measure(state, [&] { scene.Tick(); });
  if (clips.front()->lastTime() == 0) state.SkipWithError("clips did not step");
}

void BM_PlainLoop(benchmark::State& state) {
  Scene scene;
  std::vector<Image*> images;
  for (GameObject* go : scene.objects) {
    images.push_back(go->AddComponent<Image>());
    images.back()->SetSprite(scene.frames[0]);
  }
  std::vector<int> cur(kClips, 0);
  std::vector<float> last(kClips, 0.0f);
  const float interval = 1.0f / 120.0f;
  Measure(state, [&] {
    scene.Tick();
    const float now = Time::timeSinceLevelLoad();
    for (std::size_t i = 0; i < kClips; ++i) {
      if (now - last[i] < interval) continue;
      last[i] = now;
      images[i]->SetSprite(scene.frames[static_cast<std::size_t>(cur[i])]);
      if (cur[i] < kFrames - 1)
        ++cur[i];
      else
        cur[i] = 0;
    }
  });
}

// The engine's per-component cost alone: 10,000 empty LateUpdate moments.
class EmptyLate : public Behaviour {
 public:
  void LateUpdate() override { benchmark::DoNotOptimize(this); }
};

void BM_EmptyMoments(benchmark::State& state) {
  Scene scene;
  for (GameObject* go : scene.objects) {
    go->AddComponent<Image>()->SetSprite(scene.frames[0]);
    go->AddComponent<EmptyLate>();
  }
  Measure(state, [&] { scene.Tick(); });
}

void BM_EngineOnly(benchmark::State& state) {
  Scene scene;
  for (GameObject* go : scene.objects) go->AddComponent<Image>()->SetSprite(scene.frames[0]);
  Measure(state, [&] { scene.Tick(); });
}

BENCHMARK(BM_SrcAnimator)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyMoments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
