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
// a child has no knob and is not usable.
//
// The drag report: dragDirection(direction.x, direction.y), then
// onDraging(angle of the knob in degrees, 0 right, counter-clockwise, in
// [0, 360)). Absent callbacks are skipped.

#include <functional>

#include "vexora/core/Behaviour.h"
#include "vexora/core/Ref.h"
#include "vexora/core/Vector2.h"
#include "vexora/core/Vector3.h"

namespace vexora {

class Image;
class RectTransform;

class MoveStick : public Behaviour {
 public:
  float radius = 0;
  std::function<void(float)> onDraging;
  std::function<void(Vector2)> dragDirection;
  std::function<void()> onEndDrag;
  std::function<void()> onBeginDrag;
  // Screen points go through the main camera (the root canvas is not an
  // overlay); recomputed before the first frame.
  bool worldCamera = false;
  std::function<void()> dragEvent;
  // Unit vector from the centre to the knob; zero within 0.00001.
  Vector3 direction;
  // Hide the base and knob images while no drag is on (see SetAlpha).
  bool endFade = true;
  // Keep the knob on the rim instead of only clamping it to the radius.
  bool onCircle = false;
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

  float GetRadius() const { return radius; }
  // Off: nothing is polled and the tracking state stays as it is.
  void SetOpen(bool on) { open = on; }
  // With endFade, enables or disables both images; otherwise nothing.
  void SetAlpha(bool a);

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void FlashPosition();
};

}  // namespace vexora
