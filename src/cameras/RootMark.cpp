/*
 * Stretches a UI rectangle into a line from startPoint to endPoint. Awake must run first, as it
 * finds the RectTransform and stores the height that FlashPosition keeps; without one,
 * FlashPosition does nothing.
 */
#include "vexora/cameras/RootMark.h"

#include <cmath>

#include "vexora/core/Mathf.h"
#include "vexora/core/Quaternion.h"
#include "vexora/ui/RectTransform.h"

namespace vexora {

void RootMark::Awake() {
  rect_ = dynamic_cast<RectTransform*>(transform());
  if (rect_) y_ = rect_->rect().height;
}

void RootMark::FlashPosition() {
  if (!rect_) return;
  const Vector2 d = endPoint - startPoint;
  const float distance = d.magnitude();
  const float length = distance * 100;
  rect_->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, length);
  rect_->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, y_);
  Vector2 at = startPoint;
  // Places the rectangle at the midpoint: from (0, 0) to (3, 4) the distance is 5, the length 500,
  // and the position (1.5, 2). Coinciding points skip the division and stay at the start.
  if (distance > 0.00001f) at = startPoint + d / distance * (length / 200);
  rect_->SetLocalPosition(Vector3(at.x, at.y, 0));
  const float angle = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
  rect_->SetLocalRotation(Quaternion::Euler(0, 0, angle));
  // Turns the first child back by the same angle, so it stays upright while the line tilts.
  if (Transform* child = rect_->GetChild(0)) child->SetLocalRotation(Quaternion::Euler(0, 0, -angle));
}

}  // namespace vexora
