#pragma once
// What both joysticks share: the callbacks the scripts assign, the knob's
// placement inside the radius and the per-frame drag report.
//
// The drag report: dragDirection(direction.x, direction.y), then
// onDraging(the knob's angle in degrees, 0 pointing right, counter-clockwise,
// in [0, 360); 0 at the centre). Absent callbacks are skipped.

#include <functional>

#include "vexora/core/Behaviour.h"
#include "vexora/core/Vector2.h"
#include "vexora/core/Vector3.h"

namespace vexora {

class Transform;

class VirtualStick : public Behaviour {
 public:
  // Half the width of the stick's own rectangle, taken before the first frame.
  float radius = 0;
  std::function<void(float)> onDraging;
  std::function<void(Vector2)> dragDirection;
  std::function<void()> onEndDrag;
  std::function<void()> onBeginDrag;
  // Screen points go through the main camera (the root canvas is not a
  // screen-space overlay); recomputed before the first frame.
  bool worldCamera = false;
  // The drag report.
  std::function<void()> dragEvent;
  // Unit vector from the centre to the knob; zero within 0.00001.
  Vector3 direction;
  // Keep the knob on the rim instead of only clamping it to the radius.
  bool onCircle = false;

  float GetRadius() const { return radius; }

 protected:
  // The knob: the stick's first child unless the scene set one.
  virtual Transform* knob() const = 0;
  // Before the first frame: worldCamera, radius and the drag report.
  void PrepareStick();
  // Updates direction, then puts the knob on the rim (onCircle) or back
  // inside the radius.
  void FlashPosition();
};

}  // namespace vexora
