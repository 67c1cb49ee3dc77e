// The event system's raycast over 2,000 graphics on one overlay canvas,
// against a plain loop over the same screen rectangles (hits collected and
// sorted front to back the same way). The per-frame canvas update that
// takes the layout and draw order is measured on its own: it runs once a
// frame, the raycast once per pointer per frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "vexora/core/Engine.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Rect.h"
#include "vexora/ui/Canvas.h"
#include "vexora/ui/GraphicRaycaster.h"
#include "vexora/ui/Image.h"
#include "vexora/ui/RectTransform.h"

namespace {

using namespace vexora;

constexpr int kColumns = 50;
constexpr int kRows = 40;  // 2,000 graphics
constexpr float kW = 1280.0f / kColumns, kH = 720.0f / kRows;

struct Scene {
  Scene() {
    EngineOptions o;
    o.clock = std::make_shared<ManualClock>();
    engine = std::make_unique<Engine>(o);
    GameObject* go = GameObject::Create("Canvas");
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>();
    raycaster = go->AddComponent<GraphicRaycaster>();
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) {
        // Cells a little larger than the grid, so a point hits up to four.
        GameObject* cell = GameObject::Create("cell", go->transform());
        auto* rt = cell->AddComponent<RectTransform>();
        rt->SetSizeDelta(Vector2(kW * 1.5f, kH * 1.5f));
        rt->SetAnchoredPosition(Vector2(-640 + kW * (c + 0.5f), -360 + kH * (r + 0.5f)));
        cell->AddComponent<Image>();
        Vector3 corners[4];
        rt->GetWorldCorners(corners);
        rects.push_back(Rect::MinMaxRect(corners[0].x, corners[0].y, corners[2].x, corners[2].y));
      }
    Canvas::ForceUpdateCanvases();
  }
  std::unique_ptr<Engine> engine;
  GraphicRaycaster* raycaster = nullptr;
  std::vector<Rect> rects;
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

Vector2 PointAt(int i) { return {static_cast<float>((i * 37) % 1280), static_cast<float>((i * 23) % 720)}; }

void BM_PlainLoopOverRectangles(benchmark::State& state) {
  Scene& s = TheScene();
  std::vector<int> hits;
  int i = 0;
  for (auto _ : state) {
    const Vector2 p = PointAt(i++);
    hits.clear();
    for (int k = 0; k < static_cast<int>(s.rects.size()); ++k) {
      const Rect& r = s.rects[static_cast<std::size_t>(k)];
      if (p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax()) hits.push_back(k);
    }
    std::sort(hits.begin(), hits.end(), [](int a, int b) { return a > b; });
    benchmark::DoNotOptimize(hits.data());
  }
}
BENCHMARK(BM_PlainLoopOverRectangles);

void BM_GraphicRaycast(benchmark::State& state) {
  Scene& s = TheScene();
  std::vector<RaycastResult> hits;
  int i = 0;
  for (auto _ : state) {
    hits.clear();
    s.raycaster->Raycast(PointAt(i++), hits);
    benchmark::DoNotOptimize(hits.data());
  }
}
BENCHMARK(BM_GraphicRaycast);

void BM_CanvasUpdatePerFrame(benchmark::State& state) {
  TheScene();
  for (auto _ : state) Canvas::ForceUpdateCanvases();
}
BENCHMARK(BM_CanvasUpdatePerFrame);

}  // namespace

BENCHMARK_MAIN();
