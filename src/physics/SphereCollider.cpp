/*
 * Turns a sphere collider's radius and scale into the shape that rays are tested against.
 */
#include "vexora/physics/SphereCollider.h"

#include <algorithm>

namespace vexora {

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  MarkChanged();
}

bool SphereCollider::ComputeShape(const Vector3& s, ColliderShape& out) const {
  // The negated test turns away NaN as well as negative radii.
  if (!(radius_ >= 0)) return false;
  out.kind = ColliderShape::Kind::Sphere;
  // The largest axis wins: radius 0.5 at scale (1, 2, 3) gives 1.5.
  out.radius = radius_ * std::max({s.x, s.y, s.z});
  return true;
}

}  // namespace vexora
