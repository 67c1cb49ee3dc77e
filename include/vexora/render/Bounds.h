#pragma once
// An axis-aligned box in world space: a centre and half-sizes (extents).

#include "vexora/core/Matrix4x4.h"
#include "vexora/core/Vector3.h"

namespace vexora {

struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  // From the centre and the full size.
  constexpr Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size.x / 2, size.y / 2, size.z / 2) {}

  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  void SetMinMax(const Vector3& lo, const Vector3& hi);
  // Grows to hold the point (or the box).
  void Encapsulate(const Vector3& point);
  void Encapsulate(const Bounds& other);
  // Edges touch counts as overlap.
  bool Intersects(const Bounds& other) const;
  bool Contains(const Vector3& point) const;

  // The box around this box after the affine transform `m`.
  Bounds Transformed(const Matrix4x4& m) const;
};

}  // namespace vexora
