#pragma once
// The base of the components that carry the toggle on their own object over
// to objects or colours: on creation it listens to the toggle's value
// changes and hands each to OnToggle; it lets go of the toggle when
// destroyed (the toggle may outlive it). Only changes are applied; the
// state at start is left as the scene made it. Without a toggle on the
// object an error is logged and nothing follows.

#include "vexora/core/Behaviour.h"
#include "vexora/core/Event.h"
#include "vexora/core/Ref.h"

namespace vexora {

class Toggle;

class ToggleFollower : public Behaviour {
 public:
  void Awake() override;
  void OnDestroy() override;

 protected:
  virtual void OnToggle(bool isOn) = 0;

 private:
  Ref<Toggle> toggle_;
  EventToken token_ = 0;
};

}  // namespace vexora
