#pragma once
// An RGBA colour with one byte per channel (textures, vertex colours, hex
// codes). Equality is exact. Converts implicitly to and from Color: a float
// channel becomes round(clamp01(v) * 255) (halves to even; NaN gives 0), a
// byte b becomes b / 255. The default is transparent black (0, 0, 0, 0).

#include <cstdint>
#include <string>

#include "vexora/core/Color.h"

namespace vexora {

struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) : r(r), g(g), b(b), a(a) {}
  Color32(const Color& c);
  constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

  // Per channel x + (y - x) * t, truncated towards zero; t clamped to [0, 1].
  static Color32 Lerp(const Color32& x, const Color32& y, float t);
  // As Lerp with any t; channels beyond 0..255 saturate.
  static Color32 LerpUnclamped(const Color32& x, const Color32& y, float t);
};

constexpr bool operator==(const Color32& x, const Color32& y) {
  return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(const Color32& x, const Color32& y) { return !(x == y); }

// "RGBA(255, 0, 0, 255)"
std::string ToString(const Color32& c);

}  // namespace vexora
