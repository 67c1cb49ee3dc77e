#pragma once
// Evaluates an easing curve (see Ease.h). t outside [0, 1] is clamped, so a
// tween never runs past its ends through the curve.

#include "vexora/tween/Ease.h"

namespace vexora {

class Easing {
 public:
  static float Evaluate(Ease ease, float t);
};

}  // namespace vexora
