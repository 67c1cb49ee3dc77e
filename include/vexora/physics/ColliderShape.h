#pragma once
// A collider's shape in world units, in the collider's own frame (origin at
// its world center, axes along its object's world rotation). The colliders
// compute it from their fields and the object's world scale.

#include "vexora/core/Vector3.h"

namespace vexora {

struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  Vector3 halfExtents;  // Box
  float radius = 0;     // Sphere, Capsule
  float halfSegment = 0;  // Capsule: half the distance between the two cap centers
  int axis = 1;           // Capsule: 0 X, 1 Y, 2 Z

  // Exact (Vector3's own == is approximate).
  bool SameAs(const ColliderShape& o) const;

  // Whether a point of the collider's frame lies strictly inside the shape.
  bool Contains(const Vector3& local) const;
  // Where the ray origin + t * direction (unit length, in the collider's
  // frame) first meets the surface for t in [0, max_t]: t and the outward
  // unit normal. False for a miss.
  bool Raycast(const Vector3& origin, const Vector3& direction, float max_t, float& t, Vector3& normal) const;
};

}  // namespace vexora
