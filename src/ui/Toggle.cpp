/*
 * An on/off control that can belong to a group. Changes go through Set, which lets an active group
 * veto or react before the check mark is drawn and listeners are called. registered_ records
 * whether the group lists this toggle and must match the group's own list.
 */
#include "vexora/ui/Toggle.h"

#include "vexora/ui/CanvasRenderer.h"
#include "vexora/ui/ExecuteEvents.h"
#include "vexora/ui/Graphic.h"
#include "vexora/ui/PointerEventData.h"
#include "vexora/ui/ToggleGroup.h"

namespace vexora {

Toggle::~Toggle() {
  if (registered_) {
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(*this);
  }
}

ToggleGroup* Toggle::group() const { return group_.get(); }

void Toggle::SetGroup(ToggleGroup* group) {
  if (registered_) {
    if (ToggleGroup* old = group_.get()) old->UnregisterToggle(*this);
    registered_ = false;
  }
  group_ = group;
  if (group && isActiveAndEnabled()) {
    group->RegisterToggle(*this);
    registered_ = true;
    if (is_on_) group->NotifyToggleOn(*this, true);
  }
}

void Toggle::Set(bool on, bool notify) {
  if (is_on_ == on) return;
  const bool old = is_on_;
  // Stored before the group is consulted, because AnyTogglesOn reads this toggle too.
  is_on_ = on;
  ToggleGroup* g = group_.get();
  if (g && registered_ && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    // Turning off the last toggle that is on is undone when the group forbids it; the state then
    // equals old, so no event is raised. When this toggle turns on, the others can go off because
    // the group already counts this one.
    if (is_on_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      is_on_ = true;
      g->NotifyToggleOn(*this, notify);
    }
  }
  PlayEffect();
  if (notify && is_on_ != old) onValueChanged.InvokeEach(detail::LogHandlerFailure, is_on_);
}

void Toggle::PlayEffect() {
  if (Graphic* check = graphic.get())
    if (CanvasRenderer* r = check->canvasRenderer()) r->SetAlpha(is_on_ ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  if (!IsInteractable()) return;
  SetIsOn(!is_on_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.get(); g && !registered_) {
    g->RegisterToggle(*this);
    registered_ = true;
  }
  PlayEffect();
}

void Toggle::OnDisable() {
  if (registered_) {
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(*this);
    registered_ = false;
  }
  Selectable::OnDisable();
}

}  // namespace vexora
