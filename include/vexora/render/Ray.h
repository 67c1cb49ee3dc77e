#pragma once
// A half-line: an origin and a unit direction.

#include "vexora/core/Vector3.h"

namespace vexora {

struct Ray {
  Vector3 origin;
  Vector3 direction{0, 0, 1};

  constexpr Ray() = default;
  // The direction is normalised.
  Ray(const Vector3& o, const Vector3& d) : origin(o), direction(d.normalized()) {}

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace vexora
