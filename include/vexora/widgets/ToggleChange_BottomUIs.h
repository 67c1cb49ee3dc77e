#pragma once
// Keeps every object of `Objects` active exactly while the toggle on this
// object is on (see ToggleFollower: only changes are applied).

#include <vector>

#include "vexora/core/Ref.h"
#include "vexora/widgets/ToggleFollower.h"

namespace vexora {

class GameObject;

class ToggleChange_BottomUIs : public ToggleFollower {
 public:
  std::vector<Ref<GameObject>> Objects;

 protected:
  void OnToggle(bool isOn) override;
};

}  // namespace vexora
