#pragma once
// A recycling list on the screen, driven by a finger through the event
// system: the object "List" (Image, ScrollRect, EndlessScroll) at the
// screen's centre, its "Viewport" stretched over it and the content as the
// viewport's first child; item views are clones of the inactive "Item".
//
// Expected item positions come from the layout rule written out here (a
// running sum), not from the list.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "vexora/ui/Image.h"
#include "vexora/ui/ScrollRect.h"
#include "vexora/ui/Text.h"
#include "vexora/widgets/EndlessScroll.h"
#include "vexora/widgets/WidgetsComponents.h"
#include "vexora_test/UiFixture.h"

namespace vexora::test {

class EndlessScrollFixture : public UiFixture {
 protected:
  using Type = EndlessScroll::ScrollType;
  using Dir = EndlessScroll::Direction;

  struct Fill {
    int index;
    GameObject* view;
  };

  EndlessScrollFixture() { RegisterWidgetsComponents(); }

  // Builds the list; Start (set-up) runs in the next frame or at InitData.
  EndlessScroll* Build(Type type, Vector2 box = {400, 500}) {
    vertical_ = type == Type::Vertical;
    RectTransform* root = AddRect("List", canvas(), {0, 0}, box);
    RectTransform* viewport = AddRect("Viewport", root, {0, 0}, {0, 0}, false);
    viewport->SetAnchorMin({0, 0});
    viewport->SetAnchorMax({1, 1});
    viewport->SetSizeDelta({0, 0});
    content_ = AddRect("Content", viewport, {0, 0}, {0, 0}, false);
    if (vertical_) {
      content_->SetAnchorMin({0, 1});
      content_->SetAnchorMax({1, 1});
      content_->SetPivot({0.5f, 1});
    } else {
      content_->SetAnchorMin({0, 0});
      content_->SetAnchorMax({0, 1});
      content_->SetPivot({0, 0.5f});
    }
    content_->SetSizeDelta({0, 0});
    content_->SetAnchoredPosition({0, 0});
    item_ = GameObject::Create("Item");
    item_->AddComponent<RectTransform>();
    item_->AddComponent<Image>();
    item_->SetActive(false);

    GameObject* go = root->gameObject();
    scroll = go->AddComponent<ScrollRect>();
    scroll->content = content_;
    scroll->viewport = viewport;
    scroll->horizontal = !vertical_;
    scroll->vertical = vertical_;
    list = go->AddComponent<EndlessScroll>();
    list->Type = type;
    list->Template = item_;
    list->OnHeight = [this](int i) { return Size(i); };
    list->OnWidth = [this](int i) { return Size(i); };
    list->OnFill = [this](int i, GameObject* view) {
      fills.push_back({i, view});
      last_fill[view] = i;
    };
    list->OnPull = [this](Dir d) { pulls.push_back(d); };
    return list;
  }

  int Size(int i) const { return size_of ? size_of(i) : 100; }
  int Lead() const { return vertical_ ? list->TopPadding : list->LeftPadding; }
  int Trail() const { return vertical_ ? list->BottomPadding : list->RightPadding; }
  // Where item i starts along the axis: -(lead + i x spacing + sizes
  // before) for a vertical list, positive for a horizontal one.
  float Expected(int i) const {
    long long at = Lead();
    for (int j = 0; j < i; ++j) at += Size(j) + list->ItemSpacing;
    return static_cast<float>(vertical_ ? -at : at);
  }
  float Total(int count) const {
    long long t = Lead() + Trail();
    for (int j = 0; j < count; ++j) t += Size(j);
    if (count > 0) t += static_cast<long long>(count - 1) * list->ItemSpacing;
    return static_cast<float>(t);
  }
  // The scroll offset: how far the content has moved towards its end.
  float Offset() const { return vertical_ ? content_->anchoredPosition().y : -content_->anchoredPosition().x; }
  float Extent() const {
    const Rect r = static_cast<RectTransform*>(list->transform())->rect();
    return vertical_ ? r.height : r.width;
  }
  static RectTransform* RectOf(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }
  float AxisPosition(GameObject* go) const {
    const Vector2 a = RectOf(go)->anchoredPosition();
    return vertical_ ? a.y : a.x;
  }
  float AxisSize(GameObject* go) const {
    const Rect r = RectOf(go)->rect();
    return vertical_ ? r.height : r.width;
  }

  // The invariant: over the window, slot (i mod n) shows item i: active,
  // named i, placed and sized as item i, and last filled with item i.
  void ExpectWindow(const std::string& where) {
    const int n = list->viewCount();
    const int first = list->previousPosition();
    for (int i = first; i < first + n && i < list->count(); ++i) {
      GameObject* v = list->view(i % n);
      ASSERT_NE(v, nullptr) << where;
      ASSERT_EQ(v->name(), std::to_string(i)) << where << ", slot " << i % n;
      ASSERT_TRUE(v->activeSelf()) << where << ", item " << i;
      ASSERT_FLOAT_EQ(AxisPosition(v), Expected(i)) << where << ", item " << i;
      ASSERT_FLOAT_EQ(AxisSize(v), static_cast<float>(Size(i))) << where << ", item " << i;
      ASSERT_EQ(last_fill[v], i) << where << ", item " << i;
    }
  }
  // Every item that the viewport shows has an active view on it.
  void ExpectVisibleShown(const std::string& where) {
    const float from = Offset(), to = from + Extent();
    for (int i = 0; i < list->count(); ++i) {
      const float start = std::abs(Expected(i));
      if (start >= to || start + static_cast<float>(Size(i)) <= from) continue;
      bool shown = false;
      for (int s = 0; s < list->viewCount(); ++s) {
        GameObject* v = list->view(s);
        shown = shown || (v && v->activeSelf() && v->name() == std::to_string(i));
      }
      ASSERT_TRUE(shown) << where << ": item " << i << " is in view but shown by no view; " << Describe();
    }
  }

  std::string Describe() const {
    std::string out = "offset " + std::to_string(Offset()) + ", window from " +
                      std::to_string(list->previousPosition()) + ", views";
    for (int s = 0; s < list->viewCount(); ++s) {
      GameObject* v = list->view(s);
      out += " " + (v ? v->name() + (v->activeSelf() ? "" : "(hidden)") : std::string("-"));
    }
    return out;
  }

  // One drag of the finger by `delta` in `moves` frames from the list's
  // centre, then frames until the content rests; `each` runs after every
  // frame.
  template <class F>
  void Swipe(Vector2 delta, int moves, F&& each, bool release = true) {
    const Vector2 from = Center(static_cast<RectTransform*>(list->transform()));
    PointerDown(from);
    each();
    for (int k = 1; k <= moves; ++k) {
      PointerMove(from + delta * (static_cast<float>(k) / static_cast<float>(moves)));
      each();
    }
    if (!release) return;
    PointerUp();
    each();
    for (int k = 0; k < 400 && !(scroll->velocity() == Vector2::zero); ++k) {
      Step();
      each();
    }
  }

  EndlessScroll* list = nullptr;
  ScrollRect* scroll = nullptr;
  std::function<int(int)> size_of;
  std::vector<Fill> fills;
  std::map<GameObject*, int> last_fill;
  std::vector<Dir> pulls;

 private:
  bool vertical_ = true;
  RectTransform* content_ = nullptr;
  GameObject* item_ = nullptr;
};

}  // namespace vexora::test
