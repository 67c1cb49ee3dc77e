#pragma once
// Keeps every object of `Objects` active exactly while the toggle on this
// object is on. Only changes are applied; the state at start is not.

#include <vector>

#include "vexora/core/Behaviour.h"
#include "vexora/core/Event.h"
#include "vexora/core/Ref.h"

namespace vexora {

class GameObject;
class Toggle;

class ToggleChange_BottomUIs : public Behaviour {
 public:
  std::vector<Ref<GameObject>> Objects;

  void Awake() override;
  void OnDestroy() override;

 private:
  Ref<Toggle> toggle_;
  EventToken token_ = 0;
};

}  // namespace vexora
