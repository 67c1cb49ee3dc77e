/*
 * Places a joystick knob and reports its drag. PlaceKnob returns the direction that ReportDrag
 * takes, and ReportDrag reads the angle from the knob itself, so the knob has to be placed first.
 */
#include "widgets/detail/StickKnob.h"

#include <algorithm>
#include <cmath>

#include "vexora/core/GameObject.h"
#include "vexora/core/Transform.h"
#include "vexora/ui/Canvas.h"

namespace vexora::detail {

bool UnderWorldCanvas(const Transform& t) {
  const Canvas* c = t.root()->gameObject()->GetComponent<Canvas>();
  return c && c->renderMode != RenderMode::ScreenSpaceOverlay;
}

Vector3 PlaceKnob(Transform& knob, float radius, bool on_circle) {
  const Vector3 v = knob.localPosition();
  const float length = v.magnitude();
  const Vector3 direction = length > 0.00001f ? v / length : Vector3::zero;
  const float planar = std::sqrt(v.x * v.x + v.y * v.y);
  // With radius 50 a knob at (60, 80, 0) lands on (30, 40, 0). At the centre the direction is
  // zero, so even on_circle leaves it there.
  if (on_circle || planar > radius) knob.SetLocalPosition(direction * radius);
  return direction;
}

float KnobAngle(const Vector3& local) {
  // The angle between +x and the knob, signed by the cross product.
  const double x = local.x;
  const double y = local.y;
  const double length = std::sqrt(x * x + y * y);
  if (length < 1e-15) return 0.0f;
  // The clamp keeps rounding from pushing acos out of its domain. For (3, -4) the angle goes
  // 53.13, -53.13, 306.87.
  float angle = static_cast<float>(std::acos(std::clamp(x / length, -1.0, 1.0))) * 57.29578f;
  if (y < 0) angle = -angle;
  if (angle < 0) angle += 360.0f;
  return angle;
}

void ReportDrag(const Transform& knob, const Vector3& direction, const std::function<void(Vector2)>& dragDirection,
                const std::function<void(float)>& onDraging) {
  if (dragDirection) dragDirection(Vector2(direction.x, direction.y));
  if (onDraging) onDraging(KnobAngle(knob.localPosition()));
}

}  // namespace vexora::detail
