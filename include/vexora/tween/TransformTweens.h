#pragma once
// Tween shortcuts on a transform (a RectTransform too). Each tween has the
// transform as its target, so TweenManager::Kill(transform) stops it and
// the transform's destruction kills it without touching it.

#include "vexora/core/Vector3.h"
#include "vexora/tween/Tween.h"

namespace vexora {

class Transform;

class TransformTweens {
 public:
  static Tween LocalMove(Transform* transform, Vector3 end, float duration);
  static Tween LocalMoveX(Transform* transform, float end, float duration);
  static Tween LocalMoveY(Transform* transform, float end, float duration);
  static Tween LocalMoveZ(Transform* transform, float end, float duration);
  static Tween Scale(Transform* transform, Vector3 end, float duration);
  static Tween Scale(Transform* transform, float end, float duration);
  // Local Euler angles in degrees, moved component-wise (so 0 to 360 turns
  // a full circle).
  static Tween LocalRotate(Transform* transform, Vector3 end_degrees, float duration);
  // See TweenManager::Punch; ends on the scale it started from.
  static Tween PunchScale(Transform* transform, Vector3 punch, float duration, int vibrato = 10,
                          float elasticity = 1.0f);
};

}  // namespace vexora
