#pragma once
// A fixed joystick: the base never moves; the knob follows the pointer's
// drag events on the stick's own object (registered with
// UtilsExtend::OnEvent before the first frame: drag, begin drag and
// pointer up), held inside the radius once the first drag event came.
// While a drag is on, the drag report runs each frame, as MoveStick's:
// dragDirection(direction.x, direction.y), then onDraging(angle).

#include <functional>

#include "vexora/core/Behaviour.h"
#include "vexora/core/Ref.h"
#include "vexora/core/Vector2.h"
#include "vexora/core/Vector3.h"

namespace vexora {

class Transform;

class StaticMoveStick : public Behaviour {
 public:
  float radius = 0;
  std::function<void(float)> onDraging;
  std::function<void(Vector2)> dragDirection;
  std::function<void()> onEndDrag;
  std::function<void()> onBeginDrag;
  bool draging = false;
  // Recomputed before the first frame: the root canvas is not an overlay.
  bool worldCamera = false;
  std::function<void()> dragEvent;
  Vector3 direction;
  // The knob; the first child when not set.
  Ref<Transform> center;
  bool onCircle = false;

  float GetRadius() const { return radius; }

  void Start() override;
  void Update() override;

 private:
  void FlashPosition();
  void KnobToPointer();
};

}  // namespace vexora
