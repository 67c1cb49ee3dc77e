#pragma once
// An engine with the interface ready: scripted input installed, an event
// system, and helpers that build rectangles on an overlay canvas and move a
// finger over them one frame per call.
//
//   RectTransform* ok = AddRect("ok", canvas(), {0, 0}, {200, 80});
//   auto* b = ok->gameObject()->AddComponent<Button>();
//   Tap(Center(ok));                   // press frame, release frame
//   Drag({640, 300}, {640, 500}, 4);   // press, four moves, release
//
// The screen is 1280 x 720 pixels; an overlay canvas with scale 1 puts
// canvas units on pixels, (0, 0) anchored at the centre (640, 360).

#include <memory>
#include <string>

#include "vexora/core/GameObject.h"
#include "vexora/input/Input.h"
#include "vexora/input/ScriptedInput.h"
#include "vexora/ui/Canvas.h"
#include "vexora/ui/EventSystem.h"
#include "vexora/ui/GraphicRaycaster.h"
#include "vexora/ui/Image.h"
#include "vexora/ui/RectTransform.h"
#include "vexora/ui/UiComponents.h"
#include "vexora_test/EngineFixture.h"

namespace vexora::test {

class UiFixture : public EngineFixture {
 public:
  UiFixture() {
    RegisterUiComponents();
    Input::Install(input_);
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  }
  ~UiFixture() override { Input::Install(nullptr); }

  ScriptedInput& input() { return *input_; }

  // An overlay canvas with a raycaster, made on first use.
  RectTransform* canvas() {
    if (!canvas_) canvas_ = MakeCanvas("Canvas");
    return canvas_;
  }
  static RectTransform* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    Canvas* c = go->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    go->AddComponent<GraphicRaycaster>();
    return static_cast<RectTransform*>(go->transform());
  }
  // A rectangle of `size` at `pos` (pivot and anchors at the parent's
  // centre), with an Image that takes hits unless `image` is false.
  static RectTransform* AddRect(const std::string& name, Transform* parent, Vector2 pos, Vector2 size,
                             bool image = true) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    if (image) go->AddComponent<Image>();
    return rt;
  }
  // The rectangle's centre in screen pixels (overlay canvases).
  static Vector2 Center(const RectTransform* rt) {
    Vector3 c[4];
    rt->GetWorldCorners(c);
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  }

  // One frame each, finger 0.
  void PointerDown(Vector2 p) { Frame(p); }
  void PointerMove(Vector2 p) { Frame(p); }
  void PointerUp() { Step(); }
  void Tap(Vector2 p) {
    PointerDown(p);
    PointerUp();
  }
  // Down at `from`, `moves` evenly spaced moves ending at `to`, then up
  // (unless `release` is false).
  void Drag(Vector2 from, Vector2 to, int moves, bool release = true) {
    PointerDown(from);
    for (int i = 1; i <= moves; ++i)
      PointerMove(Vector2::LerpUnclamped(from, to, static_cast<float>(i) / static_cast<float>(moves)));
    if (release) PointerUp();
  }

 private:
  void Frame(Vector2 p) {
    input_->At(0).touches.push_back({0, p});
    Step();
  }
  std::shared_ptr<ScriptedInput> input_ = std::make_shared<ScriptedInput>();
  RectTransform* canvas_ = nullptr;
};

}  // namespace vexora::test
