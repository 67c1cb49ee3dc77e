#pragma once
// Keeps this object on another object's world position, each frame
// (Update). With no target and NoTargetWithCamera set, follows the main
// camera (taken on creation).

#include "vexora/core/Behaviour.h"
#include "vexora/core/Ref.h"
#include "vexora/core/Transform.h"

namespace vexora {

class AlwaySamePosition : public Behaviour {
 public:
  Ref<Transform> target;
  bool NoTargetWithCamera = false;

  void Awake() override;
  void Update() override;
};

}  // namespace vexora
