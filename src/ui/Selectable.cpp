/*
 * Tracks press, hover and selection for a control and shows the resulting state as a colour tint.
 * The event handlers set or clear flags and then call UpdateVisuals, which asks
 * currentSelectionState for the one state to display. The state is derived from the flags each
 * time and not stored.
 */
#include "vexora/ui/Selectable.h"

#include "vexora/core/GameObject.h"
#include "vexora/ui/CanvasRenderer.h"
#include "vexora/ui/EventSystem.h"
#include "vexora/ui/Graphic.h"
#include "vexora/ui/PointerEventData.h"

namespace vexora {

void Selectable::SetInteractable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  // A control that is switched off drops its press and gives up the selection if it holds it. The
  // hover flag stays, so switching it back on under the pointer shows the highlight.
  if (!on) {
    pointer_down_ = false;
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
      es->SetSelectedGameObject(nullptr);
  }
  UpdateVisuals();
}

// The order of the tests is the priority: a selected control under the pointer shows as
// highlighted, and a disabled one ignores all flags.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  // A press needs the pointer inside as well. Sliding off while holding ends the pressed look, and
  // sliding back restores it.
  if (pointer_down_ && pointer_inside_) return SelectionState::Pressed;
  if (pointer_inside_) return SelectionState::Highlighted;
  if (has_selection_) return SelectionState::Selected;
  return SelectionState::Normal;
}

void Selectable::Select() {
  if (EventSystem* es = EventSystem::current(); es && IsInteractable()) es->SetSelectedGameObject(gameObject());
}

void Selectable::UpdateVisuals() {
  if (transition != Transition::ColorTint) return;
  Graphic* g = targetGraphic.get();
  if (!g) return;
  Color tint = colors.normalColor;
  switch (currentSelectionState()) {
    case SelectionState::Highlighted:
      tint = colors.highlightedColor;
      break;
    case SelectionState::Pressed:
      tint = colors.pressedColor;
      break;
    case SelectionState::Selected:
      tint = colors.selectedColor;
      break;
    case SelectionState::Disabled:
      tint = colors.disabledColor;
      break;
    case SelectionState::Normal:
      break;
  }
  if (CanvasRenderer* r = g->canvasRenderer()) r->SetColor(tint * colors.colorMultiplier);
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  if (IsInteractable()) pointer_down_ = true;
  UpdateVisuals();
}

void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  // Cleared without asking IsInteractable, so a press cannot stay stuck if the control was blocked
  // meanwhile.
  pointer_down_ = false;
  UpdateVisuals();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointer_inside_ = true;
  UpdateVisuals();
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointer_inside_ = false;
  UpdateVisuals();
}

void Selectable::OnSelect(BaseEventData&) {
  has_selection_ = true;
  UpdateVisuals();
}

void Selectable::OnDeselect(BaseEventData&) {
  has_selection_ = false;
  UpdateVisuals();
}

void Selectable::Awake() {
  // A graphic that is already assigned wins over the one found on the same object.
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { UpdateVisuals(); }

void Selectable::OnDisable() {
  // Without this the control could come back showing a press, hover or selection that has since
  // ended.
  pointer_down_ = pointer_inside_ = has_selection_ = false;
  UpdateVisuals();
}

}  // namespace vexora
