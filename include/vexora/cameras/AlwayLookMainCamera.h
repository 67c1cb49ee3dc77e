#pragma once
// Turns an object (name plates, health bars, effects) to face the same way
// as the main camera, each frame after all per-frame updates (LateUpdate,
// after the cameras have moved). By default only while the object's
// renderer is visible to some camera (`needVisable`).

#include <functional>

#include "vexora/core/Behaviour.h"
#include "vexora/core/Ref.h"
#include "vexora/core/Transform.h"

namespace vexora {

class AlwayLookMainCamera : public Behaviour {
 public:
  bool needVisable = true;
  std::function<void()> onVisable;
  std::function<void()> onInvisable;

  // The object to turn; absent: this object.
  void SetTarget(Transform* t1) { lookTarget_ = t1; }
  Transform* lookTarget() const { return lookTarget_.get(); }
  // Whether this object's renderer is visible to a camera now.
  bool look() const { return look_; }
  // The main camera's transform, taken on creation (or at the first frame
  // that finds a main camera, when there was none then).
  Transform* main() const { return main_.get(); }

  void Awake() override;
  void LateUpdate() override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;

 private:
  Ref<Transform> main_;
  Ref<Transform> lookTarget_;
  bool look_ = false;
};

}  // namespace vexora
