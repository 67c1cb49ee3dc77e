#pragma once
// Shows activeObj while the pointer is over this control: pointer enter
// activates it, pointer exit deactivates it (registered on creation through
// UtilsExtend::OnEvent). An absent activeObj is skipped.

#include "vexora/core/Behaviour.h"
#include "vexora/core/Ref.h"

namespace vexora {

class GameObject;

class OnHoldEvent : public Behaviour {
 public:
  Ref<GameObject> activeObj;

  void Awake() override;
};

}  // namespace vexora
