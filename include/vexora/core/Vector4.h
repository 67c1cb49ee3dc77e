#pragma once
// A 4D float vector (matrix columns and rows, homogeneous points, colours as
// vectors). Equality is approximate: within 1e-5 (squared distance below
// 1e-10). Converts implicitly from Vector3 and Vector2 (missing components
// 0) and to Vector3 (w dropped). There is no direct conversion to Vector2:
// with it, Vector3(v4) would be ambiguous.

#include <cassert>
#include <cmath>
#include <string>

#include "vexora/core/Mathf.h"
#include "vexora/core/Vector2.h"
#include "vexora/core/Vector3.h"

namespace vexora {

struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vector4() = default;
  constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
  constexpr Vector4(float x, float y, float z) : x(x), y(y), z(z) {}
  constexpr Vector4(float x, float y) : x(x), y(y) {}
  constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z) {}
  constexpr Vector4(const Vector2& v) : x(v.x), y(v.y) {}
  constexpr operator Vector3() const { return {x, y, z}; }

  static const Vector4 zero;
  static const Vector4 one;
  static const Vector4 positiveInfinity;
  static const Vector4 negativeInfinity;

  // Components 0..3 are x, y, z, w. Other indices are a programming error
  // (they read w in builds without asserts).
  constexpr float operator[](int i) const {
    assert(i >= 0 && i < 4);
    return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
  }
  constexpr float& operator[](int i) {
    assert(i >= 0 && i < 4);
    return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
  }
  constexpr void Set(float new_x, float new_y, float new_z, float new_w) {
    x = new_x;
    y = new_y;
    z = new_z;
    w = new_w;
  }

  float magnitude() const {
    return static_cast<float>(std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w));
  }
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  // The unit vector in the same direction, or zero when the magnitude is at
  // most 1e-5.
  Vector4 normalized() const {
    double mag = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (mag > 1e-5) {
      return {static_cast<float>(x / mag), static_cast<float>(y / mag), static_cast<float>(z / mag),
              static_cast<float>(w / mag)};
    }
    return {};
  }
  void Normalize() { *this = normalized(); }

  static constexpr float Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static float Distance(const Vector4& a, const Vector4& b) {
    return Vector4{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}.magnitude();
  }
  static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  }
  static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }
  static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
  }
  static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
  }
};

inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Vector4 Vector4::positiveInfinity{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector4 Vector4::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity, Mathf::NegativeInfinity};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vector4 operator*(const Vector4& a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
constexpr Vector4 operator*(float d, const Vector4& a) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
constexpr Vector4 operator/(const Vector4& a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
constexpr Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
constexpr Vector4& operator+=(Vector4& a, const Vector4& b) { return a = a + b; }
constexpr Vector4& operator-=(Vector4& a, const Vector4& b) { return a = a - b; }
constexpr Vector4& operator*=(Vector4& a, float d) { return a = a * d; }
constexpr Vector4& operator/=(Vector4& a, float d) { return a = a / d; }
// Approximate: within 1e-5 (see above). Not transitive.
constexpr bool operator==(const Vector4& a, const Vector4& b) { return (a - b).sqrMagnitude() < 1e-10f; }
constexpr bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }

// "(1.00, 2.00, 3.00, 4.00)"
std::string ToString(const Vector4& v);

}  // namespace vexora
