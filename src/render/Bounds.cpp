/*
 * Does the arithmetic of an axis-aligned box kept as a center and half-sizes. Growing and overlap
 * tests work on the corners, and SetMinMax turns corners back into center and extents.
 */
#include "vexora/render/Bounds.h"

#include <cmath>

namespace vexora {

void Bounds::SetMinMax(const Vector3& lo, const Vector3& hi) {
  center = (lo + hi) * 0.5f;
  extents = (hi - lo) * 0.5f;
}

void Bounds::Encapsulate(const Vector3& point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
  SetMinMax(Vector3::Min(min(), other.min()), Vector3::Max(max(), other.max()));
}

// The comparisons are inclusive, so boxes that only share a face, an edge or a corner intersect.
bool Bounds::Intersects(const Bounds& o) const {
  const Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
  return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

bool Bounds::Contains(const Vector3& p) const {
  const Vector3 a0 = min(), a1 = max();
  return p.x >= a0.x && p.x <= a1.x && p.y >= a0.y && p.y <= a1.y && p.z >= a0.z && p.z <= a1.z;
}

Bounds Bounds::Transformed(const Matrix4x4& m) const {
  // The new half-size along each axis is the sum of the absolute projections.
  Bounds out;
  out.center = m.MultiplyPoint3x4(center);
  for (int row = 0; row < 3; ++row) {
    float e = 0;
    for (int col = 0; col < 3; ++col) {
      const float ext = col == 0 ? extents.x : col == 1 ? extents.y : extents.z;
      // Without fabs, axes of opposite sign would cancel. Extents (1, 1, 1) turned 45 degrees
      // about z give 0.707 + 0.707 = 1.414 along x.
      e += std::fabs(m(row, col)) * ext;
    }
    (row == 0 ? out.extents.x : row == 1 ? out.extents.y : out.extents.z) = e;
  }
  return out;
}

}  // namespace vexora
