#pragma once
// Where a ray met a collider. The pointers stay valid while the collider
// and its object live; read a hit in the frame it was made.

#include "vexora/core/Vector3.h"

namespace vexora {

class Collider;
class Transform;

struct RaycastHit {
  Collider* collider = nullptr;
  Transform* transform = nullptr;  // the collider's transform
  Vector3 point;                   // in world space, on the collider's surface
  Vector3 normal;                  // unit surface normal at `point`, facing the ray
  float distance = 0;              // from the ray's origin to `point`
};

}  // namespace vexora
