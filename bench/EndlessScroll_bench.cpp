// EndlessScroll scrolled from top to bottom at a steady speed, with 1,000
// and with 1,000,000 items of varied heights: the cost of one frame (the
// whole engine tick: the list's update, the scroll view's motion and its
// position event, the pull detection) should not depend on the item count.
//
// The scroll view carries the content at 3,000 canvas units per second
// (inertia without deceleration) on a 60 Hz manual clock; at the bottom the
// list is put back at the top outside the timing. Counters:
//   allocs/frame   allocations while scrolling (replaced operator new)
//   views          item views at the end; views_made the views ever made
//   moves/frame    views moved to a new item per frame
//   passes         top-to-bottom passes completed (the million-item list is
//                  far longer than one run scrolls)
#include <benchmark/benchmark.h>

#include <memory>
#include <set>

#include "vexora/core/Clock.h"
#include "vexora/core/Engine.h"
#include "vexora/core/GameObject.h"
#include "vexora/ui/Canvas.h"
#include "vexora/ui/Image.h"
#include "vexora/ui/RectTransform.h"
#include "vexora/ui/ScrollRect.h"
#include "vexora/ui/UiComponents.h"
#include "vexora/widgets/EndlessScroll.h"
// Replaces the global operator new: included in this file only.
#include "../tests/support/vexora_test/AllocationCounter.h"

namespace {

using namespace vexora;
using test::AllocationCounter;

constexpr double kFrame = 1.0 / 60.0;
constexpr float kSpeed = 3000;

RectTransform* Rect(const char* name, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  return go->AddComponent<RectTransform>();
}

struct Scene {
  explicit Scene(int count) : clock(std::make_shared<ManualClock>()), engine(Options(clock)) {
    RegisterUiComponents();  // the views are cloned through the field tables
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    RectTransform* root = Rect("List", canvas->transform());
    root->SetSizeDelta({400, 600});
    root->gameObject()->AddComponent<Image>();
    RectTransform* viewport = Rect("Viewport", root);
    viewport->SetAnchorMin({0, 0});
    viewport->SetAnchorMax({1, 1});
    viewport->SetSizeDelta({0, 0});
    content = Rect("Content", viewport);
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    content->SetAnchoredPosition({0, 0});
    // An item view as a game's would be: a background and a child label.
    GameObject* item = GameObject::Create("Item");
    item->AddComponent<RectTransform>();
    item->AddComponent<Image>();
    Rect("Icon", item->transform())->gameObject()->AddComponent<Image>();
    item->SetActive(false);

    scroll = root->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->viewport = viewport;
    scroll->horizontal = false;
    scroll->decelerationRate = 1;  // a steady speed
    list = root->gameObject()->AddComponent<EndlessScroll>();
    list->Template = item;
    list->TopPadding = 8;
    list->BottomPadding = 8;
    list->ItemSpacing = 4;
    list->IsPullTop = list->IsPullBottom = true;
    list->OnHeight = [](int i) { return 90 + (i % 4) * 20; };
    list->OnFill = [this](int, GameObject*) { ++fills; };
    list->InitData(count);
    engine.Tick();
    end = content->rect().height - 600;
    for (int s = 0; s < list->viewCount(); ++s) made.insert(list->view(s));
  }
  static EngineOptions Options(std::shared_ptr<ManualClock> c) {
    EngineOptions o;
    o.clock = std::move(c);
    return o;
  }
  void Frame() {
    scroll->SetVelocity({0, kSpeed});
    clock->Advance(kFrame);
    engine.Tick();
  }
  void BackToTop() {
    scroll->StopMovement();
    content->SetAnchoredPosition({0, 0});
    clock->Advance(kFrame);
    engine.Tick();
  }

  std::shared_ptr<ManualClock> clock;
  Engine engine;
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
  EndlessScroll* list = nullptr;
  float end = 0;
  long fills = 0;
  std::set<GameObject*> made;
};

void BM_ScrollFrame(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  // Warm: the first frames grow the engine's lists.
  for (int k = 0; k < 120; ++k) scene.Frame();
  scene.BackToTop();
  long frames = 0, allocations = 0, moves = 0, passes = 0;
  for (auto _ : state) {
    const long fills = scene.fills;
    AllocationCounter::Reset();
    AllocationCounter::Start();
    scene.Frame();
    AllocationCounter::Stop();
    allocations += AllocationCounter::Count();
    moves += scene.fills - fills;
    ++frames;
    if (scene.content->anchoredPosition().y >= scene.end) {
      state.PauseTiming();
      scene.BackToTop();
      ++passes;
      state.ResumeTiming();
    }
  }
  for (int s = 0; s < scene.list->viewCount(); ++s) scene.made.insert(scene.list->view(s));
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["views"] = scene.list->viewCount();
  state.counters["views_made"] = static_cast<double>(scene.made.size());
  state.counters["moves/frame"] = static_cast<double>(moves) / static_cast<double>(frames);
  state.counters["passes"] = static_cast<double>(passes);
}
BENCHMARK(BM_ScrollFrame)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
