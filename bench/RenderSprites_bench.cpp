// Drawing 10,000 sprites per frame through the scene (cull, sort, draw into
// the offscreen target) against a raw SDL_RenderGeometry call per quad over
// the same quads on the same kind of target. Both clear the frame first.
//
//   build-release/bench/vexora_RenderSprites_bench --benchmark_min_time=2

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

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

constexpr int kSprites = 10000;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

std::unique_ptr<Texture2D> SpriteTexture() {
  auto t = std::make_unique<Texture2D>(16, 16, "bench");
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      t->SetPixel32(x, y, Color32(static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 16), 128, 255));
  t->Apply();
  return t;
}

// A camera of size 3.6 over 1280x720: 100 pixels per unit, so each 16-pixel
// sprite covers 16x16 target pixels. Positions fill the view on a grid.
Vector3 PositionOf(int i) {
  const int cols = 125;
  return {-6.2f + static_cast<float>(i % cols) * 0.1f, -3.4f + static_cast<float>(i / cols) * 0.085f, 0};
}

struct Scene {
  Scene() : engine(Options()) {
    Screen::SetResolution(kWidth, kHeight);
    frame = FrameRenderer::CreateOffscreen(kWidth, kHeight);
    texture = SpriteTexture();
    sprite = Sprite::Create(texture.get(), Rect(0, 0, 16, 16));
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition(Vector3(0, 0, -10));
    camera = cam->AddComponent<Camera>();
    camera->SetOrthographicSize(3.6f);
    for (int i = 0; i < kSprites; ++i) {
      GameObject* go = GameObject::Create("s");
      go->transform()->SetPosition(PositionOf(i));
      auto* r = go->AddComponent<SpriteRenderer>();
      r->SetSprite(sprite.get());
      r->SetSortingOrder(i % 7);  // something for the sort to do
    }
  }
  ~Scene() { Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight); }
  static EngineOptions Options() {
    EngineOptions o;
    o.clock = std::make_shared<ManualClock>();
    return o;
  }
  Engine engine;
  std::unique_ptr<FrameRenderer> frame;
  std::unique_ptr<Texture2D> texture;
  std::unique_ptr<Sprite> sprite;
  Camera* camera = nullptr;
};

void BM_SceneSprites(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) scene.frame->Render();
  state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_SceneSprites)->Unit(benchmark::kMillisecond);

void BM_RawGeometry(benchmark::State& state) {
  Scene scene;  // only for the same quads; its frame renderer is not used
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 16, 16);
  SDL_UpdateTexture(texture, nullptr, scene.texture->GetPixelData().data(), 16 * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  std::vector<SDL_Vertex> quads;
  const SDL_Color white{255, 255, 255, 255};
  for (int i = 0; i < kSprites; ++i) {
    const Vector3 c = PositionOf(i);
    const Vector3 lo = scene.camera->WorldToScreenPoint(c - Vector3(0.08f, 0.08f, 0));
    const Vector3 hi = scene.camera->WorldToScreenPoint(c + Vector3(0.08f, 0.08f, 0));
    // Snapped to 1/64 pixel as the frame renderer sends them, so both send
    // the very same vertices.
    auto snap = [](float v) { return std::round(v * 64.0f) / 64.0f; };
    const float x0 = snap(lo.x), x1 = snap(hi.x), y0 = snap(kHeight - hi.y), y1 = snap(kHeight - lo.y);
    SDL_Vertex tl{{x0, y0}, white, {0, 0}}, bl{{x0, y1}, white, {0, 1}}, br{{x1, y1}, white, {1, 1}},
        tr{{x1, y0}, white, {1, 0}};
    quads.insert(quads.end(), {tl, bl, br, tl, br, tr});
  }
  for (auto _ : state) {
    SDL_SetRenderDrawColor(renderer, 49, 77, 121, 255);
    SDL_RenderClear(renderer);
    for (int i = 0; i < kSprites; ++i) SDL_RenderGeometry(renderer, texture, &quads[i * 6], 6, nullptr, 0);
    SDL_RenderFlush(renderer);
  }
  state.SetItemsProcessed(state.iterations() * kSprites);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_RawGeometry)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vexora

BENCHMARK_MAIN();
