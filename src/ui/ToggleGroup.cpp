/*
 * Keeps a list of toggles and switches the others off when one turns on. It calls Toggle::Set for
 * this, which consults the group again through AnyTogglesOn.
 */
#include "vexora/ui/ToggleGroup.h"

#include <algorithm>

#include "vexora/ui/Toggle.h"

namespace vexora {

ToggleGroup::~ToggleGroup() {
  // Members may outlive the group, so they are told they are no longer listed.
  for (Toggle* t : toggles_) t->registered_ = false;
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles_)
    if (t->isOn()) out.push_back(t);
  return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  for (Toggle* t : toggles_)
    if (t->isOn()) return t;
  return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  const bool old = allowSwitchOff;
  // Without this, Set would refuse to turn off the last toggle that is on.
  allowSwitchOff = true;
  const std::vector<Toggle*> members = toggles_;
  for (Toggle* t : members) t->Set(false, sendCallback);
  allowSwitchOff = old;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
  // Set can run handlers that register or remove toggles, so the loop walks a copy of the list.
  const std::vector<Toggle*> members = toggles_;
  for (Toggle* t : members)
    if (t != &toggle) t->Set(false, sendCallback);
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
  if (std::find(toggles_.begin(), toggles_.end(), &toggle) == toggles_.end()) toggles_.push_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) { std::erase(toggles_, &toggle); }

void ToggleGroup::Start() {
  // Scenes may start with several on: keep the first.
  if (allowSwitchOff) return;
  // Scene setup is not a user change, so no callbacks are sent.
  if (Toggle* first = GetFirstActiveToggle()) NotifyToggleOn(*first, false);
}

}  // namespace vexora
