#pragma once
// A floating joystick. Each frame it polls the first touch of the screen: a
// touch first seen inside the parent's rectangle is tracked; once it has
// moved deltaMin screen pixels from there, the whole stick jumps to the
// finger (if the finger is still inside the parent) and the drag begins;
// from then on the knob (the stick's first child) follows the finger, held
// inside the radius, and the drag report runs each frame. Lifting every
// finger ends tracking and the drag.
//
// Layout the scenes use: the stick's pivot at its centre, the knob anchored
// at that centre, the stick anchored at its parent's pivot. A stick without
// a child has no knob and is not usable. The callbacks and the drag report
// are VirtualStick's.

#include "vexora/core/Ref.h"
#include "vexora/core/Vector3.h"
#include "vexora/widgets/VirtualStick.h"

namespace vexora {

class Image;
class RectTransform;

class MoveStick : public VirtualStick {
 public:
  // Hide the base and knob images while no drag is on (see SetAlpha).
  bool endFade = true;
  bool open = true;
  Ref<RectTransform> parentRect;
  Ref<RectTransform> selfRect;
  Ref<RectTransform> center;
  Ref<Image> selfImg;
  Ref<Image> centerImg;
  bool lastTouch = false;
  bool drag = false;
  Vector3 lastClickPosition;
  // Dead zone in screen pixels.
  static float deltaMin;

  // Off: nothing is polled and the tracking state stays as it is.
  void SetOpen(bool on) { open = on; }
  // With endFade, enables or disables both images; otherwise nothing.
  void SetAlpha(bool a);

  void Awake() override;
  void Start() override;
  void Update() override;

 protected:
  Transform* knob() const override;
};

}  // namespace vexora
