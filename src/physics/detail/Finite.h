#pragma once
// Whether every component is a finite number (no NaN, no infinity).

#include <cmath>

#include "vexora/core/Quaternion.h"
#include "vexora/core/Vector3.h"

namespace vexora::detail {

inline bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool Finite(const Quaternion& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace vexora::detail
