#pragma once
// An RGBA colour with float channels, nominally in [0, 1] (not clamped:
// arithmetic may leave the range, as with HDR values). Equality is
// approximate like Vector4: within 1e-5 as a 4D distance. Converts
// implicitly to and from Vector4 (r, g, b, a = x, y, z, w).

#include <string>

#include "vexora/core/Mathf.h"
#include "vexora/core/Vector4.h"

namespace vexora {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  // The default is opaque black.
  constexpr Color() = default;
  constexpr Color(float r, float g, float b) : r(r), g(g), b(b) {}
  constexpr Color(float r, float g, float b, float a) : r(r), g(g), b(b), a(a) {}
  constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
  constexpr operator Vector4() const { return {r, g, b, a}; }

  static const Color white;
  static const Color black;
  static const Color red;
  static const Color green;
  static const Color blue;
  // The engine's warm yellow (1, 235/255, 4/255), not pure (1, 1, 0).
  static const Color yellow;
  static const Color cyan;
  static const Color magenta;
  static const Color gray;
  static const Color grey;
  // Transparent black.
  static const Color clear;

  // Perceived brightness (0.299 r + 0.587 g + 0.114 b).
  constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  // The largest of r, g and b (alpha is not a colour component).
  constexpr float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

  static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  static constexpr Color Lerp(const Color& x, const Color& y, float t) {
    return LerpUnclamped(x, y, Mathf::Clamp01(t));
  }
};

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

constexpr Color operator+(const Color& x, const Color& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(const Color& x, const Color& y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
constexpr Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
constexpr Color operator*(const Color& x, float d) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
constexpr Color operator*(float d, const Color& x) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
constexpr Color operator/(const Color& x, float d) { return {x.r / d, x.g / d, x.b / d, x.a / d}; }
constexpr Color& operator+=(Color& x, const Color& y) { return x = x + y; }
constexpr Color& operator-=(Color& x, const Color& y) { return x = x - y; }
constexpr Color& operator*=(Color& x, const Color& y) { return x = x * y; }
constexpr Color& operator*=(Color& x, float d) { return x = x * d; }
constexpr Color& operator/=(Color& x, float d) { return x = x / d; }
constexpr bool operator==(const Color& x, const Color& y) {
  return Vector4{x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}.sqrMagnitude() < 1e-10f;
}
constexpr bool operator!=(const Color& x, const Color& y) { return !(x == y); }

// "RGBA(1.000, 0.000, 0.000, 1.000)"
std::string ToString(const Color& c);

}  // namespace vexora
