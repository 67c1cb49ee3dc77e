/*
 * Turns a box's full edge lengths and the scale into half extents: size 2 at scale 3 gives 3.
 * Negative sizes yield no shape.
 */
#include "vexora/physics/BoxCollider.h"

#include <cmath>

namespace vexora {

void BoxCollider::SetSize(const Vector3& size) {
  size_ = size;
  MarkChanged();
}

bool BoxCollider::ComputeShape(const Vector3& s, ColliderShape& out) const {
  if (!(size_.x >= 0 && size_.y >= 0 && size_.z >= 0)) return false;  // NaN fails too
  out.kind = ColliderShape::Kind::Box;
  out.halfExtents = Vector3(size_.x * s.x, size_.y * s.y, size_.z * s.z) * 0.5f;
  return true;
}

}  // namespace vexora
