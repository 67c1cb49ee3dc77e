/*
 * Punches the object's scale in an endless loop from Awake until OnDestroy, which must kill the
 * tween because it never finishes.
 */
#include "vexora/widgets/PunchScale.h"

#include "vexora/core/Transform.h"
#include "vexora/tween/TransformTweens.h"

namespace vexora {

void PunchScale::Awake() {
  tween_ = TransformTweens::PunchScale(transform(), {0.1f, 0.1f, 0.1f}, speed, 10, 1.0f);
  tween_.SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
}

void PunchScale::OnDestroy() { tween_.Kill(); }

}  // namespace vexora
