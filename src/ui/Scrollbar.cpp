/*
 * Maps a value from 0 to 1 onto a handle inside its container, and a drag back onto the value.
 * value_ and size_ are the state, and UpdateVisuals turns them into the handle's anchors. A drag
 * goes through UpdateDrag, which converts the pointer to a value and hands it to Set; Set clamps,
 * redraws and notifies.
 */
#include "vexora/ui/Scrollbar.h"

#include <cmath>

#include "vexora/core/Mathf.h"
#include "vexora/ui/ExecuteEvents.h"
#include "vexora/ui/GraphicRaycaster.h"
#include "vexora/ui/PointerEventData.h"
#include "vexora/ui/RectTransform.h"
#include "vexora/ui/RectTransformUtility.h"

namespace vexora {
namespace {

Camera* EventCameraOf(const PointerEventData& e) {
  return e.pointerPressRaycast.module ? e.pointerPressRaycast.module->eventCamera() : nullptr;
}

}  // namespace

int Scrollbar::axis() const {
  return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
}
bool Scrollbar::reversed() const {
  return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
}

void Scrollbar::SetDirection(Direction d) {
  direction_ = d;
  UpdateVisuals();
}

float Scrollbar::value() const {
  // Snaps on reading and leaves value_ unrounded. With 5 steps, 0.3 becomes round(1.2) / 4 = 0.25.
  if (steps_ > 1) return std::round(value_ * static_cast<float>(steps_ - 1)) / static_cast<float>(steps_ - 1);
  return value_;
}

void Scrollbar::Set(float v, bool notify) {
  if (std::isnan(v)) v = 0;
  const float before = value();
  value_ = Mathf::Clamp01(v);
  UpdateVisuals();
  // The snapped values are compared, so a drag that stays within one step raises no event.
  if (notify && value() != before) onValueChanged.InvokeEach(detail::LogHandlerFailure, value());
}

void Scrollbar::SetSize(float s) {
  size_ = std::isnan(s) ? 0 : Mathf::Clamp01(s);
  UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int n) {
  steps_ = n < 0 ? 0 : n;
  Set(value_, true);
}

void Scrollbar::UpdateVisuals() {
  RectTransform* handle = handleRect.get();
  if (!handle) return;
  const int a = axis();
  float steps_size = size_;
  // The handle slides over what its size leaves free: value 0.25 with size 0.2 spans 0.2 to 0.4,
  // and 0.6 to 0.8 when reversed. On the other axis it fills the container.
  float lo = value() * (1 - steps_size);
  if (reversed()) lo = 1 - steps_size - lo;
  Vector2 amin(0, 0), amax(1, 1);
  amin[a] = lo;
  amax[a] = lo + steps_size;
  handle->SetAnchorMin(amin);
  handle->SetAnchorMax(amax);
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Scrollbar::OnBeginDrag(PointerEventData& e) {
  // A zero offset centres the handle on the pointer when the drag starts outside it. Inside, the
  // grab point is remembered so the handle does not jump.
  offset_ = Vector2::zero;
  if (!IsInteractable() || e.button != PointerEventData::InputButton::Left) return;
  RectTransform* handle = handleRect.get();
  Vector2 local;
  if (handle && RectTransformUtility::RectangleContainsScreenPoint(*handle, e.position, EventCameraOf(e)) &&
      RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, e.position, EventCameraOf(e), local))
    offset_ = local - handle->rect().center();
}

void Scrollbar::OnDrag(PointerEventData& e) {
  if (!IsInteractable() || e.button != PointerEventData::InputButton::Left) return;
  UpdateDrag(e);
}

void Scrollbar::UpdateDrag(const PointerEventData& e) {
  RectTransform* handle = handleRect.get();
  if (!handle) return;
  auto* container = dynamic_cast<RectTransform*>(handle->parent());
  if (!container) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*container, e.position, EventCameraOf(e), local))
    return;
  const Rect area = container->rect();
  const Rect hr = handle->rect();
  // Goes from the pointer to the handle's centre, then back by half the size that its anchors give
  // it, which is its size without sizeDelta. What is left is the low corner of the anchored area.
  const Vector2 handle_corner = local - offset_ - area.position() - (hr.size() - handle->sizeDelta()) * 0.5f;
  const int a = axis();
  // The handle's free travel: 200 wide with size 0.25 leaves 150, so a corner at 75 means 0.5.
  const float remaining = (a == 0 ? area.width : area.height) * (1 - size_);
  // A handle that fills the container has no travel to divide by.
  if (remaining <= 0) {
    Set(0, true);
    return;
  }
  float v = handle_corner[a] / remaining;
  Set(reversed() ? 1 - v : v, true);
}

}  // namespace vexora
