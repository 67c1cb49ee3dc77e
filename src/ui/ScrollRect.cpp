/*
 * Scrolls a content rectangle inside a view by drag, wheel, scrollbar and leftover velocity. The
 * input handlers move the content directly; LateUpdate then springs it back or lets it coast,
 * measures its speed during a drag, and reports a change to the scrollbars and listeners.
 * CalculateOffset is the shared measure of how far the content has left its limits. Scrollbars act
 * on the content through SetNormalizedPosition and are themselves updated without notification, so
 * the two do not drive each other in a loop.
 */
#include "vexora/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "vexora/core/Mathf.h"
#include "vexora/core/Time.h"
#include "vexora/ui/ExecuteEvents.h"
#include "vexora/ui/GraphicRaycaster.h"
#include "vexora/ui/PointerEventData.h"
#include "vexora/ui/RectTransform.h"
#include "vexora/ui/RectTransformUtility.h"
#include "vexora/ui/Scrollbar.h"

namespace vexora {
namespace {

// How far the content moves for a pull of `over` past an end: less and
// less as the pull grows, never more than the view's size.
float RubberDelta(float over, float view_size) {
  if (view_size <= 0) return 0;
  // With a view of 100, a pull of 100 moves the content about 35.5 and a pull of 1000 about 84.6.
  // The sign follows the pull.
  return (1 - (1 / ((std::fabs(over) * 0.55f / view_size) + 1))) * view_size * (over < 0 ? -1.0f : 1.0f);
}

// Uses the camera of the raycaster that was hit at the press, so a drag keeps its camera when the
// pointer passes over other things. Null when no raycaster was recorded.
Camera* EventCameraOf(const PointerEventData& e) {
  return e.pointerPressRaycast.module ? e.pointerPressRaycast.module->eventCamera() : nullptr;
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
  // Without an explicit viewport the object's own rectangle is the view; the result is null if its
  // transform is not a RectTransform.
  if (RectTransform* v = viewport.get()) return v;
  return dynamic_cast<RectTransform*>(transform());
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  RectTransform* v = viewRect();
  if (!v) return {};
  const Rect r = v->rect();
  return {r.min(), r.max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  RectTransform* c = content.get();
  RectTransform* v = viewRect();
  if (!c || !v) return {};
  Vector3 corners[4];
  c->GetWorldCorners(corners);
  const Matrix4x4 to_view = v->worldToLocalMatrix();
  // The limits start inside out, so the first corner replaces both. All four corners are needed
  // because the content may be rotated relative to the view.
  Vector2 lo(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
  Vector2 hi(-lo.x, -lo.y);
  for (const Vector3& w : corners) {
    const Vector3 p = to_view.MultiplyPoint3x4(w);
    lo = Vector2::Min(lo, Vector2(p.x, p.y));
    hi = Vector2::Max(hi, Vector2(p.x, p.y));
  }
  Bounds b{lo, hi};
  // Content smaller than the view counts as the view's size, grown about
  // the content's pivot.
  const Bounds view = ViewBounds();
  const Vector2 pivot = c->pivot();
  for (int a = 0; a < 2; ++a) {
    // For a view 100 high and content 40 high with pivot y at 1, the excess of 60 all goes below
    // the content and its top edge stays put.
    const float excess = view.size()[a] - b.size()[a];
    if (excess > 0) {
      b.min[a] -= excess * pivot[a];
      b.max[a] += excess * (1 - pivot[a]);
    }
  }
  return b;
}

// Returns the correction that would bring the content back to its limits after a move by delta.
// With a view of 0 to 100 and content of 0 to 300, a delta of 20 opens a gap at the low end and
// gives -20. ContentBounds is never smaller than the view here, so a gap can exist at one end of
// an axis but not at both.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  const Bounds view = ViewBounds();
  Bounds c = ContentBounds();
  if (horizontal) {
    const float min_offset = view.min.x - (c.min.x + delta.x);
    const float max_offset = view.max.x - (c.max.x + delta.x);
    if (min_offset < -0.001f)
      offset.x = min_offset;
    else if (max_offset > 0.001f)
      offset.x = max_offset;
  }
  if (vertical) {
    const float min_offset = view.min.y - (c.min.y + delta.y);
    const float max_offset = view.max.y - (c.max.y + delta.y);
    if (max_offset > 0.001f)
      offset.y = max_offset;
    else if (min_offset < -0.001f)
      offset.y = min_offset;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
  RectTransform* c = content.get();
  if (!c) return;
  const Vector2 now = c->anchoredPosition();
  // An axis that is switched off keeps its present coordinate, whatever the caller worked out for
  // it.
  if (!horizontal) p.x = now.x;
  if (!vertical) p.y = now.y;
  if (!(p == now)) c->SetAnchoredPosition(p);
}

// Gives 0 when the low edges of content and view meet and 1 when the high edges do. A view of 0 to
// 100 over content of -50 to 250 hides 200, so the result is 50 / 200 = 0.25.
float ScrollRect::NormalizedAxis(int a) const {
  const Bounds view = ViewBounds();
  const Bounds c = ContentBounds();
  const float hidden = c.size()[a] - view.size()[a];
  // With nothing hidden there is no range to divide by, so the answer snaps to one of the ends.
  if (hidden <= 0.0001f) return view.min[a] > c.min[a] + 0.0001f ? 1.0f : 0.0f;
  return (view.min[a] - c.min[a]) / hidden;
}

float ScrollRect::horizontalNormalizedPosition() const { return NormalizedAxis(0); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedAxis(1); }
Vector2 ScrollRect::normalizedPosition() const { return {NormalizedAxis(0), NormalizedAxis(1)}; }

void ScrollRect::SetNormalizedPosition(const Vector2& p) {
  SetNormalizedPosition(p.x, 0);
  SetNormalizedPosition(p.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int a) {
  RectTransform* c = content.get();
  // A NaN would pass the small-move test below and be written into the content's position.
  if (!c || std::isnan(value)) return;
  const Bounds view = ViewBounds();
  const Bounds cb = ContentBounds();
  const float hidden = cb.size()[a] - view.size()[a];
  // The inverse of NormalizedAxis: a value of 0.25 with 200 hidden puts the content's low edge 50
  // below the view's. The value is not clamped, so one outside 0 to 1 goes past the end.
  const float target_min = view.min[a] - value * hidden;
  // Move the content by the difference, in the view's space (content and
  // view usually share scale; the anchored position is in the parent's).
  Vector2 anchored = c->anchoredPosition();
  const float delta = target_min - cb.min[a];
  if (std::fabs(delta) <= 0.01f) return;
  anchored[a] += delta;
  c->SetAnchoredPosition(anchored);
  // Speed left on this axis would carry the content away from the place just set.
  velocity_[a] = 0;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  // Content that is still coasting stops here, before any drag has begun.
  velocity_ = Vector2::zero;
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content) return;
  RectTransform* v = viewRect();
  if (!v) return;
  pointer_start_ = Vector2::zero;
  RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, e.position, EventCameraOf(e), pointer_start_);
  // OnDrag works from this pair of starting points instead of adding up small moves, so rounding
  // and earlier corrections do not accumulate.
  content_start_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  dragging_ = false;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content) return;
  RectTransform* v = viewRect();
  Vector2 cursor;
  if (!v || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, e.position, EventCameraOf(e), cursor)) return;
  Vector2 position = content_start_ + (cursor - pointer_start_);
  // CalculateOffset measures from where the content is now, so the wanted position is passed as a
  // difference from that. Adding the result puts the content exactly at its limit.
  const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
  position = position + offset;
  // Elastic gives back part of the pull. In a view of 100, a pull of 100 past the end yields an
  // offset of -100, and subtracting RubberDelta's -35.5 leaves the content 35.5 past it.
  if (movementType == MovementType::Elastic) {
    const Bounds view = ViewBounds();
    if (offset.x != 0) position.x -= RubberDelta(offset.x, view.size().x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, view.size().y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content) return;
  Vector2 delta = e.scrollDelta;
  // The wheel turned up shows what is above: the content moves down.
  delta.y *= -1;
  // A view that scrolls one way takes whichever wheel axis is stronger, so a sideways wheel can
  // still move a vertical list.
  if (vertical && !horizontal) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  // Read by the next LateUpdate to soften the spring, then cleared there.
  if (e.IsScrolling()) scrolling_ = true;
  Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
  if (movementType == MovementType::Clamped) position = position + CalculateOffset(position - content->anchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  // Checked every frame, so a scrollbar assigned after OnEnable is picked up as well.
  HookScrollbars();
  const float dt = Time::unscaledDeltaTime();
  const Vector2 offset = CalculateOffset(Vector2::zero);
  if (!dragging_ && (!(offset == Vector2::zero) || !(velocity_ == Vector2::zero)) && dt > 0) {
    Vector2 position = c->anchoredPosition();
    // Each axis picks its own motion: spring back when elastic and past a limit, otherwise coast
    // with inertia, otherwise stop.
    for (int a = 0; a < 2; ++a) {
      if (movementType == MovementType::Elastic && offset[a] != 0) {
        float speed = velocity_[a];
        // A spring time three times as long keeps the pull-back from fighting the wheel while it
        // turns.
        const float smooth = scrolling_ ? elasticity * 3 : elasticity;
        position[a] = Mathf::SmoothDamp(position[a], position[a] + offset[a], speed, smooth,
                                        std::numeric_limits<float>::infinity(), dt);
        if (std::fabs(speed) < 1) speed = 0;
        velocity_[a] = speed;
      } else if (inertia) {
        // decelerationRate is the share of speed left after one second. At 0.1, a speed of 1000
        // falls to 100 in a second, however many frames that takes.
        velocity_[a] *= std::pow(decelerationRate, dt);
        // The decay alone only approaches zero, so a speed below 1 counts as stopped and lets the
        // motion end.
        if (std::fabs(velocity_[a]) < 1) velocity_[a] = 0;
        position[a] += velocity_[a] * dt;
      } else {
        velocity_[a] = 0;
      }
    }
    // Coasting can overshoot within a frame, so clamped content is brought back before the
    // position is written.
    if (movementType == MovementType::Clamped) position = position + CalculateOffset(position - c->anchoredPosition());
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia && dt > 0) {
    // The speed seen since the last recorded position is blended in gradually: a frame of 0.02
    // seconds contributes a fifth. One uneven frame then has less effect on the speed the content
    // keeps on release.
    const Vector2 moved = (c->anchoredPosition() - prev_position_) * (1.0f / dt);
    velocity_ = Vector2::Lerp(velocity_, moved, dt * 10);
  }
  const Bounds view = ViewBounds(), cb = ContentBounds();
  const Vector2 now = c->anchoredPosition();
  // Nothing is sent out unless the view, the content or its position differs from the last record.
  // The first pass fills the record and sets the scrollbars but does not call the listeners.
  if (!has_prev_ || !(view == prev_view_) || !(cb == prev_content_) || !(now == prev_position_)) {
    UpdateScrollbars(offset);
    // Recorded before the call: a handler that moves the content is seen next frame.
    prev_view_ = view;
    prev_content_ = cb;
    prev_position_ = now;
    const bool first = !has_prev_;
    has_prev_ = true;
    if (!first) onValueChanged.InvokeEach(detail::LogHandlerFailure, normalizedPosition());
  }
  scrolling_ = false;
}

void ScrollRect::UpdateScrollbars(const Vector2& offset) {
  const Bounds view = ViewBounds(), cb = ContentBounds();
  if (Scrollbar* h = horizontalScrollbar.get()) {
    // The handle shows the visible share: a view of 100 over content of 400 gives 0.25. Pulled 20
    // past the end it shrinks to 80 / 400 = 0.2.
    h->SetSize(cb.size().x > 0 ? Mathf::Clamp01((view.size().x - std::fabs(offset.x)) / cb.size().x) : 1);
    // A notifying setter would come straight back through the hooked handler and move the content.
    h->SetValueWithoutNotify(horizontalNormalizedPosition());
  }
  if (Scrollbar* v = verticalScrollbar.get()) {
    v->SetSize(cb.size().y > 0 ? Mathf::Clamp01((view.size().y - std::fabs(offset.y)) / cb.size().y) : 1);
    v->SetValueWithoutNotify(verticalNormalizedPosition());
  }
}

void ScrollRect::HookScrollbar(Ref<Scrollbar>& hooked, const Ref<Scrollbar>& wanted, EventToken& token, int axis) {
  if (hooked == wanted) return;
  // The old subscription must go first, as its token is overwritten below.
  if (Scrollbar* old = hooked.get()) old->onValueChanged.Remove(token);
  hooked = wanted;
  if (Scrollbar* s = hooked.get()) {
    // The handler outlives this call, so it holds a Ref and looks the view up each time instead of
    // keeping a raw pointer.
    Ref<ScrollRect> self(this);
    token = s->onValueChanged.Add([self, axis](float v) {
      if (ScrollRect* r = self.get()) r->SetNormalizedPosition(v, axis);
    });
  }
}

void ScrollRect::HookScrollbars() {
  HookScrollbar(hooked_h_, horizontalScrollbar, h_token_, 0);
  HookScrollbar(hooked_v_, verticalScrollbar, v_token_, 1);
}

void ScrollRect::UnhookScrollbars() {
  if (Scrollbar* s = hooked_h_.get()) s->onValueChanged.Remove(h_token_);
  if (Scrollbar* s = hooked_v_.get()) s->onValueChanged.Remove(v_token_);
  // Forgetting the bars makes the next HookScrollbars see a difference and subscribe again.
  hooked_h_ = nullptr;
  hooked_v_ = nullptr;
}

void ScrollRect::OnEnable() { HookScrollbars(); }

void ScrollRect::OnDisable() {
  UnhookScrollbars();
  // OnDrag ignores moves until a new OnBeginDrag, so a drag cut short here does not resume on
  // enabling.
  dragging_ = false;
  scrolling_ = false;
  velocity_ = Vector2::zero;
}

}  // namespace vexora
