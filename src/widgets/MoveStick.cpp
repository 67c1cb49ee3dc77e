/*
 * Runs a touch joystick by polling the first touch in Update. A touch inside the parent area is
 * remembered, and moving far enough from that point starts the drag, which places the stick under
 * the finger. Later frames move the knob and fire dragEvent. Lifting all fingers centres the knob
 * and ends the drag.
 */
#include "vexora/widgets/MoveStick.h"

#include "vexora/core/GameObject.h"
#include "vexora/input/Input.h"
#include "vexora/render/Camera.h"
#include "vexora/ui/Image.h"
#include "vexora/ui/RectTransform.h"
#include "vexora/ui/RectTransformUtility.h"

namespace vexora {

float MoveStick::deltaMin = 0.5f;

void MoveStick::Awake() {
  selfRect = dynamic_cast<RectTransform*>(transform());
  parentRect = dynamic_cast<RectTransform*>(transform()->parent());
}

Transform* MoveStick::knob() const { return center.get(); }

void MoveStick::Start() {
  if (!center) center = dynamic_cast<RectTransform*>(transform()->GetChild(0));
  PrepareStick();
  selfImg = gameObject()->GetComponent<Image>();
  if (RectTransform* k = center.get()) centerImg = k->gameObject()->GetComponent<Image>();
}

// Works only with endFade set; otherwise the images keep whatever state they have.
void MoveStick::SetAlpha(bool a) {
  if (!endFade) return;
  if (Image* i = selfImg.get()) i->SetEnabled(a);
  if (Image* i = centerImg.get()) i->SetEnabled(a);
}

void MoveStick::Update() {
  if (!open) return;
  RectTransform* knob = center.get();
  RectTransform* self = selfRect.get();
  RectTransform* area = parentRect.get();
  if (Input::touchCount() == 0) {
    // A touch that never became a drag ends silently, without onEndDrag.
    if (lastTouch && drag) {
      if (knob) knob->SetLocalPosition(Vector3::zero);
      if (onEndDrag) onEndDrag();
      SetAlpha(false);
    }
    lastTouch = false;
    drag = false;
    return;
  }
  if (!knob || !self || !area) return;  // the scene gave the stick no knob or no area

  const Vector2 p = Input::GetTouch(0).position;
  Camera* camera = worldCamera ? Camera::main() : nullptr;
  if (!lastTouch) {
    if (RectTransformUtility::RectangleContainsScreenPoint(*area, p, camera)) {
      lastClickPosition = Vector3(p.x, p.y, 0);
      lastTouch = true;
    }
    // The press frame only records the point, so a drag begins on a later frame at the earliest.
    return;
  }
  if (drag) {
    Vector2 local;
    RectTransformUtility::ScreenPointToLocalPointInRectangle(*self, p, camera, local);
    knob->SetAnchoredPosition(local);
    FlashPosition();
    if (dragEvent) dragEvent();
    return;
  }
  // With deltaMin at 0.5, a move of 0.3 is still a press and one of 0.5 starts the drag.
  if (Vector3::Distance(lastClickPosition, Vector3(p.x, p.y, 0)) < deltaMin) return;
  if (RectTransformUtility::RectangleContainsScreenPoint(*area, p, camera)) {
    Vector2 local;
    RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, p, camera, local);
    self->SetAnchoredPosition(local);
  }
  drag = true;
  SetAlpha(true);
  if (onBeginDrag) onBeginDrag();
}

}  // namespace vexora
