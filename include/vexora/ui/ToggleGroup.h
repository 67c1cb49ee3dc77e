#pragma once
// At most one toggle on among those that name this group (see Toggle).

#include <vector>

#include "vexora/core/Behaviour.h"

namespace vexora {

class Toggle;

class ToggleGroup : public Behaviour {
 public:
  ~ToggleGroup() override;

  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  Toggle* GetFirstActiveToggle() const;
  // Turns every toggle off, with or without their onValueChanged.
  void SetAllTogglesOff(bool sendCallback = true);
  // `toggle` was turned on: the others go off.
  void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
  const std::vector<Toggle*>& toggles() const { return toggles_; }

  void RegisterToggle(Toggle& toggle);
  void UnregisterToggle(Toggle& toggle);

  void Start() override;

 private:
  std::vector<Toggle*> toggles_;  // live members; each removes itself when disabled
};

}  // namespace vexora
