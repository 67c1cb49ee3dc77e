/*
 * Keeps a joystick knob within its radius and reports its direction and angle. PrepareStick sets
 * the radius and builds dragEvent, which hands out the direction last stored by FlashPosition, so
 * FlashPosition has to run first for direction and angle to agree.
 */
#include "vexora/widgets/VirtualStick.h"

#include <algorithm>
#include <cmath>

#include "vexora/core/GameObject.h"
#include "vexora/core/Transform.h"
#include "vexora/ui/Canvas.h"
#include "vexora/ui/RectTransform.h"

namespace vexora {
namespace {

// The angle between +x and the knob, signed by the cross product.
float KnobAngle(const Vector3& local) {
  const double x = local.x;
  const double y = local.y;
  const double length = std::sqrt(x * x + y * y);
  if (length < 1e-15) return 0.0f;
  // acos covers only 0 to 180 degrees, so the sign of y picks the half: (0, -5) gives 90, then
  // -90, then 270.
  float angle = static_cast<float>(std::acos(std::clamp(x / length, -1.0, 1.0))) * 57.29578f;
  if (y < 0) angle = -angle;
  if (angle < 0) angle += 360.0f;
  return angle;
}

}  // namespace

void VirtualStick::PrepareStick() {
  const Canvas* root = transform()->root()->gameObject()->GetComponent<Canvas>();
  worldCamera = root && root->renderMode != RenderMode::ScreenSpaceOverlay;
  // Without a RectTransform the radius keeps its earlier value.
  if (auto* self = dynamic_cast<RectTransform*>(transform())) radius = self->rect().width / 2;
  dragEvent = [this] {
    if (dragDirection) dragDirection(Vector2(direction.x, direction.y));
    if (Transform* k = knob(); k && onDraging) onDraging(KnobAngle(k->localPosition()));
  };
}

void VirtualStick::FlashPosition() {
  Transform* k = knob();
  if (!k) return;
  const Vector3 v = k->localPosition();
  const float length = v.magnitude();
  direction = length > 0.00001f ? v / length : Vector3::zero;
  if (onCircle || std::sqrt(v.x * v.x + v.y * v.y) > radius) k->SetLocalPosition(direction * radius);
}

}  // namespace vexora
