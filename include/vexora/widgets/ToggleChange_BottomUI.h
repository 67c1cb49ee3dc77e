#pragma once
// Keeps `Object` active exactly while the toggle on this object is on (see
// ToggleFollower: only changes are applied).

#include "vexora/core/Ref.h"
#include "vexora/widgets/ToggleFollower.h"

namespace vexora {

class GameObject;

class ToggleChange_BottomUI : public ToggleFollower {
 public:
  Ref<GameObject> Object;

 protected:
  void OnToggle(bool isOn) override;
};

}  // namespace vexora
