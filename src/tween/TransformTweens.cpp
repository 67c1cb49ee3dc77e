/*
 * Builds tweens that read and write a transform's local position, scale or Euler angles through a
 * getter and a setter handed to TweenManager. Each tween gets the transform as its target, which
 * both guards the captured pointer and lets the tween be addressed by target later. A null
 * transform gives an empty Tween instead of a tween.
 */
#include "vexora/tween/TransformTweens.h"

#include "vexora/core/Transform.h"
#include "vexora/tween/TweenManager.h"

namespace vexora {

namespace {

// The tween moves one float component of the local position.
Tween MoveAxis(Transform* t, int axis, float end, float duration) {
  if (!t) return {};
  return TweenManager::To<float>(
             [t, axis] { return t->localPosition()[axis]; },
             [t, axis](float v) {
               // The position is read anew at each write and only one axis is replaced, so tweens
               // on X and Y of the same transform can run together without undoing each other.
               Vector3 p = t->localPosition();
               p[axis] = v;
               t->SetLocalPosition(p);
             },
             end, duration)
      .SetTarget(t);
}

}  // namespace

// The target check runs before every getter and setter call, so the raw
// pointer captured here is never used after the transform is destroyed.
Tween TransformTweens::LocalMove(Transform* t, Vector3 end, float duration) {
  // Returning before To matters, because the lambdas use the pointer without a null check of their
  // own.
  if (!t) return {};
  return TweenManager::To<Vector3>([t] { return t->localPosition(); },
                                   [t](Vector3 v) { t->SetLocalPosition(v); }, end, duration)
      .SetTarget(t);
}

// The axis number is the index into the vector: 0 is x, 1 is y, 2 is z.
Tween TransformTweens::LocalMoveX(Transform* t, float end, float duration) { return MoveAxis(t, 0, end, duration); }
Tween TransformTweens::LocalMoveY(Transform* t, float end, float duration) { return MoveAxis(t, 1, end, duration); }
Tween TransformTweens::LocalMoveZ(Transform* t, float end, float duration) { return MoveAxis(t, 2, end, duration); }

Tween TransformTweens::Scale(Transform* t, Vector3 end, float duration) {
  if (!t) return {};
  return TweenManager::To<Vector3>([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, end,
                                   duration)
      .SetTarget(t);
}

// Uniform scale: an end of 2 becomes (2, 2, 2), and the null check is left to the vector overload.
Tween TransformTweens::Scale(Transform* t, float end, float duration) {
  return Scale(t, Vector3(end, end, end), duration);
}

Tween TransformTweens::LocalRotate(Transform* t, Vector3 end_degrees, float duration) {
  if (!t) return {};
  return TweenManager::To<Vector3>([t] { return t->localEulerAngles(); },
                                   [t](Vector3 v) { t->SetLocalEulerAngles(v); }, end_degrees, duration)
      .SetTarget(t);
}

// Takes a punch vector rather than an end value, so it goes through TweenManager::Punch and not
// To.
Tween TransformTweens::PunchScale(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
  if (!t) return {};
  return TweenManager::Punch([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, punch,
                             duration, vibrato, elasticity)
      .SetTarget(t);
}

}  // namespace vexora
