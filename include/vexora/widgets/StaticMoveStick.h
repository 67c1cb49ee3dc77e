#pragma once
// A fixed joystick: the base never moves; the knob follows the pointer's
// drag events on the stick's own object (registered with
// UtilsExtend::OnEvent before the first frame: drag, begin drag and
// pointer up), held inside the radius once the first drag event came.
// While a drag is on, the drag report (VirtualStick) runs each frame.

#include "vexora/core/Ref.h"
#include "vexora/widgets/VirtualStick.h"

namespace vexora {

class Transform;

class StaticMoveStick : public VirtualStick {
 public:
  // A drag is on.
  bool draging = false;
  // The knob; the first child when not set.
  Ref<Transform> center;

  void Start() override;
  void Update() override;

 protected:
  Transform* knob() const override;

 private:
  void KnobToPointer();
};

}  // namespace vexora
