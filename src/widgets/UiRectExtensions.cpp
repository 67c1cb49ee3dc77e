/*
 * Places and sizes a RectTransform in terms of its pivot. The four corner setters share
 * PlaceCorner, which works from the current size and pivot, so a later change of either moves the
 * corner off the given point. SetWidth and SetHeight go through SetSizeDelta and pass the other
 * dimension back in unchanged. The rt pointer must not be null.
 */
#include "vexora/widgets/UiRectExtensions.h"

#include "vexora/core/Vector3.h"
#include "vexora/ui/RectTransform.h"

namespace vexora {

namespace {

// The local position that puts the corner (cx, cy) — 0 left/bottom, 1
// right/top — at p.
void PlaceCorner(RectTransform* rt, Vector2 p, float cx, float cy) {
  const Vector2 size = UiRectExtensions::GetSize(rt);
  const Vector2 pivot = rt->pivot();
  // A rect 100 wide with pivot.x 0.5 and its left edge (cx 0) wanted at 20 gets x = 20 + 0.5 * 100
  // = 70.
  const float x = p.x + (pivot.x - cx) * size.x;
  const float y = p.y + (pivot.y - cy) * size.y;
  rt->SetLocalPosition(Vector3(x, y, rt->localPosition().z));
}

}  // namespace

void UiRectExtensions::SetDefaultScale(RectTransform* rt) { rt->SetLocalScale(Vector3(1, 1, 1)); }

void UiRectExtensions::SetPivotAndAnchors(RectTransform* rt, Vector2 v) {
  rt->SetPivot(v);
  rt->SetAnchorMin(v);
  rt->SetAnchorMax(v);
}

Vector2 UiRectExtensions::GetSize(const RectTransform* rt) {
  const Rect r = rt->rect();
  return {r.width, r.height};
}
float UiRectExtensions::GetWidth(const RectTransform* rt) { return rt->rect().width; }
float UiRectExtensions::GetHeight(const RectTransform* rt) { return rt->rect().height; }

void UiRectExtensions::SetLocalPosition(RectTransform* rt, Vector2 p) {
  rt->SetLocalPosition(Vector3(p.x, p.y, rt->localPosition().z));
}

void UiRectExtensions::SetLeftBottomPosition(RectTransform* rt, Vector2 p) { PlaceCorner(rt, p, 0, 0); }
void UiRectExtensions::SetLeftTopPosition(RectTransform* rt, Vector2 p) { PlaceCorner(rt, p, 0, 1); }
void UiRectExtensions::SetRightBottomPosition(RectTransform* rt, Vector2 p) { PlaceCorner(rt, p, 1, 0); }
void UiRectExtensions::SetRightTopPosition(RectTransform* rt, Vector2 p) { PlaceCorner(rt, p, 1, 1); }

void UiRectExtensions::SetSizeDelta(RectTransform* rt, Vector2 s) {
  // s is the wanted size, and the growth is split around the pivot: from 100 to 140 wide with
  // pivot.x 0.25, offsetMin.x drops by 10 and offsetMax.x rises by 30.
  const Vector2 d = s - GetSize(rt);
  const Vector2 pivot = rt->pivot();
  rt->SetOffsetMin(rt->offsetMin() - Vector2(d.x * pivot.x, d.y * pivot.y));
  rt->SetOffsetMax(rt->offsetMax() + Vector2(d.x * (1 - pivot.x), d.y * (1 - pivot.y)));
}

void UiRectExtensions::SetWidth(RectTransform* rt, float w) { SetSizeDelta(rt, Vector2(w, GetHeight(rt))); }
void UiRectExtensions::SetHeight(RectTransform* rt, float h) { SetSizeDelta(rt, Vector2(GetWidth(rt), h)); }

}  // namespace vexora
