#pragma once
// Spins its object about its own selected axes at perAngle x 100 degrees
// per second, each frame after all per-frame updates (LateUpdate).

#include "vexora/core/Behaviour.h"

namespace vexora {

class Rolling : public Behaviour {
 public:
  float perAngle = 0;
  bool x = false;
  bool y = false;
  bool z = false;

  void LateUpdate() override;
};

}  // namespace vexora
