#pragma once
// A one-shot proximity trigger. Setting Target arms it; each frame (Update),
// once at least one second of real time has passed since arming, it fires
// onNearInvoke when this object is within one unit of the target, then
// forgets the callback and the target. Enabling the object disarms it.
//
//   near->onNearInvoke = [] { ... };
//   near->SetTarget(hero);

#include <functional>

#include "vexora/core/Behaviour.h"
#include "vexora/core/Ref.h"
#include "vexora/core/Transform.h"

namespace vexora {

class NearInvoke : public Behaviour {
 public:
  std::function<void()> onNearInvoke;

  Transform* Target() const { return _target.get(); }
  // Stores the target, arms the trigger and notes the real time.
  void SetTarget(Transform* t);

  bool start() const { return start_; }
  float lastTime() const { return lastTime_; }

  void OnEnable() override;
  void Update() override;

 private:
  Ref<Transform> _target;
  bool start_ = false;
  float lastTime_ = 0;  // real seconds since start-up
};

}  // namespace vexora
