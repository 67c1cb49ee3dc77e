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
  // Input is handled (SetOpen).
  bool open = true;
  // The parent's rectangle: where the stick may be placed and where a touch
  // must begin. Taken on creation, as is the stick's own (the base).
  Ref<RectTransform> parentRect;
  Ref<RectTransform> selfRect;
  // The knob: the first child unless the scene set one.
  Ref<RectTransform> center;
  // The base's and the knob's images, taken before the first frame.
  Ref<Image> selfImg;
  Ref<Image> centerImg;
  // A touch that began inside the area is tracked.
  bool lastTouch = false;
  // A drag is on.
  bool drag = false;
  // Screen point (z 0) where the tracked touch was first seen inside.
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
