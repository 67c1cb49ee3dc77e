#pragma once
// Float-to-int conversion without undefined behaviour: out-of-range values
// saturate and NaN maps to 0. `f` is expected to be integral already.

#include <climits>
#include <cmath>

namespace vexora::detail {

inline int SaturatingToInt(double f) {
  if (std::isnan(f)) return 0;
  if (f <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (f >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(f);
}

}  // namespace vexora::detail
