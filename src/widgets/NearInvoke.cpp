#include "vexora/widgets/NearInvoke.h"

#include "vexora/core/Time.h"

namespace vexora {

void NearInvoke::SetTarget(Transform* t) {
  _target = t;
  start_ = true;
  lastTime_ = Time::realtimeSinceStartup();
}

void NearInvoke::OnEnable() {
  start_ = false;
  onNearInvoke = nullptr;
  _target.reset();
}

void NearInvoke::Update() {
  Transform* target = _target.get();
  if (!start_ || !onNearInvoke || !target) return;
  const float now = Time::realtimeSinceStartup();
  if (now - lastTime_ < 1.0f) return;
  const Vector3 d = transform()->position() - target->position();
  if (d.x * d.x + d.y * d.y + d.z * d.z > 1.0f) return;
  lastTime_ = now;
  // Forgotten before the call, so that a callback that arms the trigger
  // again keeps its new target and callback.
  std::function<void()> fire = std::move(onNearInvoke);
  onNearInvoke = nullptr;
  _target.reset();
  fire();
}

}  // namespace vexora
