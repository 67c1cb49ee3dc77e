#pragma once
// Turning raw 32-bit generator outputs into ranged values, exactly and the
// same way on every standard library.

#include <cstdint>

namespace vexora::detail {

// Maps bits onto [min, max] (either order): bits 0 gives exactly min and
// 0xFFFFFFFF exactly max.
inline float FloatInRange(std::uint32_t bits, float min, float max) {
  double t = bits / 4294967295.0;
  double v = double(min) * (1.0 - t) + double(max) * t;
  double lo = min < max ? min : max;
  double hi = min < max ? max : min;
  if (v < lo) v = lo;
  if (v > hi) v = hi;
  return static_cast<float>(v);
}

// A uniform value in [0, n) for n >= 1, by rejection (no modulo bias).
template <typename Generator>
std::uint32_t UniformBelow(Generator& next, std::uint32_t n) {
  std::uint32_t threshold = (0u - n) % n;  // 2^32 mod n
  for (;;) {
    std::uint32_t bits = next();
    if (bits >= threshold) return bits % n;
  }
}

}  // namespace vexora::detail
