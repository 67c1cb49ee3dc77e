// 10,000 VorAnimation characters stepped on the fixed step, against a plain
// loop doing the same per-character work by hand: the sequence looked up by
// key, the frame's placement looked up by sprite name, the sprite set on
// the renderer and the local position written.
//
// Each iteration is one engine frame of exactly one fixed step (0.02 s on
// a manual clock), with every character due a frame (interval 0). Both
// scenes hold the same 10,000 parent/child objects with a sprite renderer
// (no camera), so BM_EngineOnly, the same scene with no animation work,
// is the floor both stand on: the animation's own cost is the difference;
// BM_EmptyMoments adds the engine's cost of 10,000 empty FixedUpdate moments.
// allocs/step counts the global operator new calls per frame once running.
//
// The work is memory-bound, so other processes on the machine move the
// figures a lot; compare medians of interleaved repetitions:
//   --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
//   --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "vexora/assets/Sprite.h"
#include "vexora/assets/Texture2D.h"
#include "SteppedEngine.h"
#include "vexora/core/Behaviour.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Transform.h"
#include "vexora/render/SpriteRenderer.h"
#include "vexora/sprites/PlacementMap.h"
#include "vexora/sprites/VorAnimation.h"
// Replaces the global operator new: included in this file only.
#include "../tests/support/vexora_test/AllocationCounter.h"

namespace {

using namespace vexora;
using test::AllocationCounter;

constexpr int kCharacters = 10000;
constexpr int kFrames = 8;
constexpr double kStep = 0.02;

struct Scene {
  Scene() : stepped(kStep), texture(64, 96, "sheet") {
    for (int i = 0; i < kFrames; ++i) {
      sprites.push_back(Sprite::Create(&texture, Rect(0, 0, 64, 96), Vector2(0.5f, 0.5f), 100,
                                       "walk_" + std::to_string(i)));
      frames.push_back(sprites.back().get());
      (*placement)[frames.back()->name()] = Vector2(4.0f * static_cast<float>(i), -2.0f * static_cast<float>(i));
    }
    for (int i = 0; i < kCharacters; ++i) {
      GameObject* role = GameObject::Create("role");
      role->transform()->SetPosition(Vector3(static_cast<float>(i % 100), static_cast<float>(i / 100), 0));
      GameObject* body = GameObject::Create("body", role->transform());
      renderers.push_back(body->AddComponent<SpriteRenderer>());
    }
  }
  void Tick() { stepped.Tick(); }

  bench::SteppedEngine stepped;
  Texture2D texture;
  std::vector<std::unique_ptr<Sprite>> sprites;
  std::vector<Sprite*> frames;
  std::shared_ptr<PlacementMap> placement = std::make_shared<PlacementMap>();
  std::vector<SpriteRenderer*> renderers;
};

template <class Body>
void Measure(benchmark::State& state, Body body) {
  bench::MeasureFrames<AllocationCounter>(state, "allocs/step", "characters/s", kCharacters, body);
}

void BM_VorAnimation(benchmark::State& state) {
  Scene scene;
  std::vector<VorAnimation*> anims;
  for (SpriteRenderer* r : scene.renderers) {
    auto* a = r->gameObject()->AddComponent<VorAnimation>();
    a->SetPlacement(scene.placement)->SetFrames("walk", scene.frames)->Play(0, "walk");
    a->curFrame = static_cast<int>(anims.size()) % kFrames;  // not all in step
    anims.push_back(a);
  }
  scene.Tick();  // Start
  const int before = anims.front()->curFrame;
  scene.Tick();
  if (anims.front()->curFrame == before) state.SkipWithError("frames did not move");
  Measure(state, [&] { scene.Tick(); });
}

// The same per-character work by hand, once per frame after the tick.
void BM_PlainLoop(benchmark::State& state) {
  Scene scene;
  std::unordered_map<std::string, std::vector<Sprite*>> sequences{{"walk", scene.frames}};
  std::unordered_map<const Sprite*, Vector2> halfSizes;
  for (const Sprite* s : scene.frames) halfSizes[s] = Vector2(s->rect().width / 2, -s->rect().height / 2);
  const std::string key = "walk";
  std::vector<int> cur(kCharacters);
  std::vector<Transform*> transforms;
  for (int i = 0; i < kCharacters; ++i) {
    cur[static_cast<std::size_t>(i)] = i % kFrames;
    transforms.push_back(scene.renderers[static_cast<std::size_t>(i)]->transform());
  }
  const PlacementMap& placement = *scene.placement;
  Measure(state, [&] {
    scene.Tick();
    for (std::size_t i = 0; i < kCharacters; ++i) {
      const std::vector<Sprite*>& seq = sequences.find(key)->second;
      Sprite* sp = seq[static_cast<std::size_t>(cur[i])];
      scene.renderers[i]->SetSprite(sp);
      const Vector2 half = halfSizes.find(sp)->second;
      const auto at = placement.find(sp->name());
      transforms[i]->SetLocalPosition(Vector3((half.x + at->second.x) / 100, (half.y + at->second.y) / 100, 0));
      if (++cur[i] == kFrames) cur[i] = 0;
    }
  });
}

// The engine's per-component cost alone: 10,000 empty FixedUpdate moments.
class EmptyFixed : public Behaviour {
 public:
  void FixedUpdate() override { benchmark::DoNotOptimize(this); }
};

void BM_EmptyMoments(benchmark::State& state) {
  Scene scene;
  for (SpriteRenderer* r : scene.renderers) r->gameObject()->AddComponent<EmptyFixed>();
  Measure(state, [&] { scene.Tick(); });
}

void BM_EngineOnly(benchmark::State& state) {
  Scene scene;
  Measure(state, [&] { scene.Tick(); });
}

BENCHMARK(BM_VorAnimation)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyMoments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
