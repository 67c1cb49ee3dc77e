/*
 * Moves an object back and forth along the axes chosen by x, y and z. Start makes one tween per
 * chosen axis, and the other handlers play, pause and finally kill them.
 */
#include "vexora/widgets/Floating.h"

#include "vexora/core/Random.h"
#include "vexora/core/Transform.h"
#include "vexora/tween/TransformTweens.h"

namespace vexora {

namespace {

// A loop count of -1 repeats without end.
Tween Bob(Tween t) { return t.SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo), t; }

}  // namespace

void Floating::Start() {
  const int a = Random::Range(0, 10);
  const float b = Random::Range(0.0f, 2.0f);
  Transform* t = transform();
  const Vector3 p = t->localPosition();
  // One draw serves all axes, keeping them in step: gap 20 and a 9 give 29.
  const float rise = gap + static_cast<float>(a);
  const float duration = time + b;
  if (x) ax_ = Bob(TransformTweens::LocalMoveX(t, p.x + rise, duration));
  if (y) ay_ = Bob(TransformTweens::LocalMoveY(t, p.y + rise, duration));
  if (z) az_ = Bob(TransformTweens::LocalMoveZ(t, p.z + rise, duration));
}

void Floating::OnEnable() {
  ax_.Play();
  ay_.Play();
  az_.Play();
}

void Floating::OnDisable() {
  ax_.Pause();
  ay_.Pause();
  az_.Pause();
}

void Floating::OnDestroy() {
  // The tweens target the transform, which may outlive this component.
  ax_.Kill();
  ay_.Kill();
  az_.Kill();
}

}  // namespace vexora
