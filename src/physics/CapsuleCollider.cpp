/*
 * Builds a capsule shape from a radius, an axis and a height that includes both caps.
 */
#include "vexora/physics/CapsuleCollider.h"

#include <algorithm>
#include <string>

#include "vexora/core/Logger.h"

namespace vexora {

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  MarkChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  MarkChanged();
}

void CapsuleCollider::SetDirection(int direction) {
  if (direction < 0 || direction > 2) {
    Logger::Error("CapsuleCollider direction must be 0 (X), 1 (Y) or 2 (Z), not " + std::to_string(direction));
    return;
  }
  direction_ = direction;
  MarkChanged();
}

bool CapsuleCollider::ComputeShape(const Vector3& s, ColliderShape& out) const {
  // The negated test rejects NaN as well as negative values.
  if (!(radius_ >= 0 && height_ >= 0)) return false;
  const float along = direction_ == 0 ? s.x : direction_ == 2 ? s.z : s.y;
  // The cross-section stays round, so the larger of the two scales across the axis counts.
  const float across = direction_ == 0 ? std::max(s.y, s.z) : direction_ == 2 ? std::max(s.x, s.y) : std::max(s.x, s.z);
  out.kind = ColliderShape::Kind::Capsule;
  out.axis = direction_;
  out.radius = radius_ * across;
  // Height 4 and radius 0.5 at scale 1 give 2 - 0.5 = 1.5; a height below the diameter gives 0, a
  // sphere.
  out.halfSegment = std::max(0.0f, height_ * along * 0.5f - out.radius);
  return true;
}

}  // namespace vexora
