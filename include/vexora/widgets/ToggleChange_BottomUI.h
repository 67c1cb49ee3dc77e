#pragma once
// Keeps `Object` active exactly while the toggle on this object is on.
// Only changes are applied (registered on creation); the state at start is
// left as the scene made it.

#include "vexora/core/Behaviour.h"
#include "vexora/core/Event.h"
#include "vexora/core/Ref.h"

namespace vexora {

class GameObject;
class Toggle;

class ToggleChange_BottomUI : public Behaviour {
 public:
  Ref<GameObject> Object;

  void Awake() override;
  void OnDestroy() override;

 private:
  Ref<Toggle> toggle_;
  EventToken token_ = 0;
};

}  // namespace vexora
