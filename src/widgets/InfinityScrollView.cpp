/*
 * Shows a long list through a small set of reused item views inside a ScrollRect. Setup prepares
 * the template once, sizes the content and fills the first views; listItem holds the views, and
 * arrayCurrent maps each item index to the view showing it, or to null. On scrolling,
 * OnScrollChange turns the content's position into an index and moves one view from one end of the
 * window to the other. After a larger jump, FixFastReload lays the whole window out again.
 */
#include "vexora/widgets/InfinityScrollView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "vexora/core/GameObject.h"
#include "vexora/core/Logger.h"
#include "vexora/core/Template.h"
#include "vexora/core/Vector3.h"
#include "vexora/ui/RectTransform.h"
#include "vexora/ui/ScrollRect.h"
#include "vexora/widgets/UiRectExtensions.h"

namespace vexora {

namespace {

std::string ItemName(int index) { return "item_" + std::to_string(index); }

RectTransform* RectOf(GameObject* obj) { return obj ? dynamic_cast<RectTransform*>(obj->transform()) : nullptr; }

}  // namespace

InfinityScrollView::~InfinityScrollView() = default;

void InfinityScrollView::Start() {
  // A caller may have run Setup before Start; laying out again here would replace that result.
  if (!init) Setup();
}

void InfinityScrollView::OnDestroy() {
  // subscribed_ remembers the ScrollRect that token_ was issued by, so the listener is removed
  // from the right one.
  if (ScrollRect* s = subscribed_.get()) s->onValueChanged.Remove(token_);
  subscribed_ = nullptr;
}

bool InfinityScrollView::RunSetUp() {
  if (init) return true;
  GameObject* tmpl = template_.get();
  // Set-up waits for a template: without one there is no size to lay out by.
  if (!tmpl) return false;
  // The template itself is no list item, so it is hidden; Show activates the views copied from it.
  tmpl->SetActive(false);
  scrollRect = GetComponent<ScrollRect>();
  if (ScrollRect* s = scrollRect.get()) {
    Ref<InfinityScrollView> self(this);
    token_ = s->onValueChanged.Add([self](Vector2 v) {
      if (InfinityScrollView* view = self.get()) view->OnScrollChange(v);
    });
    subscribed_ = s;
    content = s->content;
  }
  const bool vertical = type == InfinityType::Vertical;
  if (RectTransform* rt = RectOf(tmpl)) SetItemSize(vertical ? UiRectExtensions::GetHeight(rt) : UiRectExtensions::GetWidth(rt));
  const RectTransform* viewport = scrollRect ? scrollRect->viewRect() : nullptr;
  if (viewport && itemSize() > 0) {
    const float length = vertical ? UiRectExtensions::GetHeight(viewport) : UiRectExtensions::GetWidth(viewport);
    // A viewport of 500 with items of 120 gives 4.17, rounded up to 5, plus 2 spare views: 7.
    itemGenerate = static_cast<int>(std::ceil(length / itemSize())) + 2;
  }
  init = true;
  return true;
}

void InfinityScrollView::Setup(int numberItem) {
  totalNumberItem = std::max(numberItem, 0);
  Setup();
}

void InfinityScrollView::Setup() {
  GameObject* tmpl = RunSetUp() ? template_.get() : nullptr;
  if (!tmpl) {
    Logger::Warning("InfinityScrollView: no item template is linked");
    return;
  }
  RectTransform* box = content.get();
  if (!box) {
    Logger::Warning("InfinityScrollView: the scroll view has no content");
    return;
  }
  const int slots = static_cast<int>(list_skip_Index.size()) + totalNumberItem;
  // Each skip entry takes one item length. With 3 items, 1 skip entry and size 50.4, the length is
  // 201.6, cut to 201, plus extraContentLength.
  const float length = std::trunc(itemSize() * static_cast<float>(slots)) + extraContentLength;
  if (type == InfinityType::Horizontal)
    UiRectExtensions::SetWidth(box, length);
  else
    UiRectExtensions::SetHeight(box, length);

  arrayCurrent.assign(static_cast<std::size_t>(totalNumberItem), Ref<GameObject>());
  for (int i = 0; i < itemGenerate; ++i) {
    GameObject* view = nullptr;
    // Views from an earlier Setup are reused and only the lacking ones are created. One created
    // beyond the item count stays in listItem for a later, longer list.
    if (static_cast<std::size_t>(i) >= listItem.size()) {
      view = Instantiate(*tmpl, box, false);
      view->SetName(ItemName(i));
      view->transform()->SetLocalScale(Vector3(1, 1, 1));
      listItem.emplace_back(view);
      AdjustRect(view);
    } else {
      view = listItem[static_cast<std::size_t>(i)].get();
      if (!view) continue;
      if (i >= totalNumberItem) {
        view->SetActive(false);
        continue;
      }
    }
    if (i < totalNumberItem) Show(view, i);
  }
  isInit = true;
  // This comes after the views are laid out, because a skip object may take its cross position
  // from the first view.
  PlaceSkipObjects();
  // The content may sit anywhere when the list is laid out again: repair
  // the window there, and take that position as the one handled.
  if (totalNumberItem > 0) {
    cacheOld = CurrentIndex();
    FixFastReload(cacheOld);
  } else {
    // CurrentIndex does not return a negative number, so -1 stands for no position handled yet.
    cacheOld = -1;
  }
}

// The index must lie within arrayCurrent. The view is activated before Reload, so OnFill receives
// it already switched on.
void InfinityScrollView::Show(GameObject* view, int index) {
  view->SetActive(true);
  Reload(view, index);
  arrayCurrent[static_cast<std::size_t>(index)] = view;
}

void InfinityScrollView::PlaceSkipObjects() {
  int placed = 0;
  for (std::size_t j = 0; j < list_skip_Index.size() && j < list_skip_Object.size(); ++j) {
    GameObject* obj = list_skip_Object[j].get();
    if (!obj) continue;
    // An index past the end is limited to the slot after the last item: with 10 items, 50 becomes
    // 10.
    const int p = std::min(list_skip_Index[j], totalNumberItem);
    const Vector3 scale = obj->transform()->localScale();
    // An inactive object serves as a model: its copy is shown and takes its place in the list, so
    // later layouts find the copy.
    if (!obj->activeInHierarchy()) {
      obj = Instantiate(*obj, nullptr, true);
      obj->SetActive(true);
      list_skip_Object[j] = obj;
    }
    if (auto* rt = RectOf(obj))
      rt->SetParent(content.get(), true);
    else
      obj->transform()->SetParent(content.get(), true);
    // The scale read before the change of parent is put back, so the new parent does not alter it.
    obj->transform()->SetLocalScale(scale);
    AdjustRect(obj);
    Vector2 start;
    if (locationType == DetemineLocationType::OverrideLocation) {
      start = {overrideX, overrideY};
    } else if (!listItem.empty() && listItem.front()) {
      const Vector3 first = listItem.front()->transform()->localPosition();
      start = {first.x, first.y};
    }
    // Objects placed earlier push later ones on by a slot: skip indexes 2 and 5 land on slots 2
    // and 6. This expects list_skip_Index in ascending order.
    const Vector2 at = LayoutPoint(p + placed, start);
    obj->transform()->SetLocalPosition(Vector3(at.x, at.y, 0));
    ++placed;
  }
}

// Puts the pivot on the edge the list starts from, so that LayoutPoint's offsets measure to an
// item's near edge. The reversed directions also move the anchors to that edge; values across the
// scroll axis stay as they were.
void InfinityScrollView::AdjustRect(GameObject* obj) const {
  RectTransform* rt = RectOf(obj);
  if (!rt) return;
  Vector2 anchorMin = rt->anchorMin(), anchorMax = rt->anchorMax(), pivot = rt->pivot();
  if (type == InfinityType::Vertical) {
    if (verticalType == VerticalType::BottomToTop) {
      anchorMin.y = anchorMax.y = 0;
      pivot.y = 0;
    } else {
      pivot.y = 1;
    }
  } else if (horizontalType == HorizontalType::RigthToLeft) {
    anchorMin.x = anchorMax.x = 1;
    pivot.x = 1;
  } else {
    pivot.x = 0;
  }
  rt->SetAnchorMin(anchorMin);
  rt->SetAnchorMax(anchorMax);
  rt->SetPivot(pivot);
}

// Only the scroll axis is computed, and the other coordinate comes from start. With size 100, slot
// 3 lies at y -300 from top to bottom and at 300 from bottom to top.
Vector2 InfinityScrollView::LayoutPoint(int p, Vector2 start) const {
  const float at = static_cast<float>(p) * itemSize();
  if (type == InfinityType::Vertical) return {start.x, verticalType == VerticalType::TopToBottom ? -at : at};
  return {horizontalType == HorizontalType::RigthToLeft ? -at : at, start.y};
}

Vector2 InfinityScrollView::CrossStart(GameObject* obj) const {
  if (locationType == DetemineLocationType::OverrideLocation) return {overrideX, overrideY};
  const Vector3 p = obj->transform()->localPosition();
  return {p.x, p.y};
}

void InfinityScrollView::Reload(GameObject* obj, int indexReload) {
  // The name is more than a label: FixFastReload compares it to tell whether a view still holds
  // the expected item.
  obj->SetName(ItemName(indexReload));
  const Vector2 at = LayoutPoint(GetLocaltionWithSkip(indexReload), CrossStart(obj));
  obj->transform()->SetLocalPosition(Vector3(at.x, at.y, 0));
  if (OnFill) OnFill(obj, indexReload);
}

// Turns an item index into a slot by adding one for each skip index not above it. With skips 2 and
// 5, item 1 stays at 1, item 2 goes to 3 and item 5 to 7.
int InfinityScrollView::GetLocaltionWithSkip(int index) const {
  int p = index;
  for (int s : list_skip_Index)
    if (s <= index) ++p;
  return p;
}

int InfinityScrollView::GetIndexRejectSkip(int index) const {
  int i = index;
  for (int s : list_skip_Index)
    if (s <= index) --i;
  // With a skip at index 0, slot 0 would give -1; the floor keeps it a usable item index.
  return std::max(i, 0);
}

int InfinityScrollView::CurrentIndex() const {
  const RectTransform* box = content.get();
  // A zero item size would make the division below meaningless, so the list counts as being at its
  // start.
  if (!box || itemSize() <= 0) return 0;
  const Vector2 at = box->anchoredPosition();
  float distance = 0;
  // The sign is chosen so that distance grows as the list scrolls forward. From top to bottom, a y
  // of 250 with size 100 gives slot 2.
  if (type == InfinityType::Vertical)
    distance = verticalType == VerticalType::TopToBottom ? at.y : -at.y;
  else
    distance = horizontalType == HorizontalType::LeftToRight ? -at.x : at.x;
  const float slots = std::trunc(distance / itemSize());
  // Clamped as a float first: a far overscroll does not overflow the int.
  const float last = static_cast<float>(std::max(totalNumberItem - 1, 0));
  return GetIndexRejectSkip(static_cast<int>(std::clamp(slots, 0.0f, last)));
}

// An intact window is left alone, so this does not call OnFill again for views that already match.
void InfinityScrollView::InternalReload() { FixFastReload(CurrentIndex()); }

bool InfinityScrollView::FixFastReload(int index) {
  const int count = static_cast<int>(arrayCurrent.size());
  bool broken = false;
  // Both ends of the window are left out, since a step of one item leaves a gap there that
  // OnScrollChange fills. With 7 views and index 10, items 11 to 15 are checked.
  for (int k = std::max(index + 1, 0); k <= index + itemGenerate - 2 && k < count; ++k) {
    GameObject* view = arrayCurrent[static_cast<std::size_t>(k)].get();
    if (!view || view->name() != ItemName(k)) {
      broken = true;
      break;
    }
  }
  if (!broken) return false;
  std::fill(arrayCurrent.begin(), arrayCurrent.end(), Ref<GameObject>());
  // With fewer items than views the window starts at item 0 and the views
  // past the last item are hidden (instead of starting before item 0).
  int start = index + itemGenerate > count ? count - itemGenerate : index;
  start = std::max(start, 0);
  for (int k = 0; k < itemGenerate && static_cast<std::size_t>(k) < listItem.size(); ++k) {
    GameObject* view = listItem[static_cast<std::size_t>(k)].get();
    if (!view) continue;
    if (start + k < count)
      Show(view, start + k);
    else
      view->SetActive(false);
  }
  return true;
}

void InfinityScrollView::OnScrollChange(Vector2 /*vec*/) {
  if (arrayCurrent.empty()) return;
  const int i = CurrentIndex();
  // Scrolling within one item changes nothing, so the work below is done only when the index
  // moves.
  if (i == cacheOld) return;
  cacheOld = i;
  if (FixFastReload(i)) return;
  const int last = static_cast<int>(arrayCurrent.size()) - 1;
  auto at = [this](int k) -> Ref<GameObject>& { return arrayCurrent[static_cast<std::size_t>(k)]; };
  if (!at(i)) {
    // Back by one item: the view past the window's end comes to the front.
    const int k = i + itemGenerate;
    // Going from 11 to 10 with 7 views, the view of item 17 is taken over for item 10.
    if (k <= last && at(k)) {
      GameObject* view = at(k).get();
      at(i) = view;
      at(k) = nullptr;
      Reload(view, i);
    }
  } else if (i >= 1 && at(i - 1)) {
    // Forward by one item: the view of the item that left goes to the end.
    const int k = i - 1 + itemGenerate;
    // Going from 9 to 10 with 7 views, the view of item 9 is reused for item 16. Near the list's
    // end there is no such item, and the view stays where it is.
    if (k <= last && !at(k)) {
      GameObject* view = at(i - 1).get();
      at(k) = view;
      at(i - 1) = nullptr;
      Reload(view, k);
    }
  }
}

}  // namespace vexora
