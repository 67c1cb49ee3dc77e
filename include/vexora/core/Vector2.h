#pragma once
// A 2D float vector: positions and directions in world units, or interface
// points in canvas units. Equality is approximate: two vectors are equal when
// they lie within 1e-5 of each other (squared distance below 1e-10).
//
// Converts implicitly to and from Vector3 (z = 0 / z dropped); the
// conversions live in Vector3.h.

#include <cassert>
#include <cmath>
#include <string>

#include "vexora/core/Mathf.h"

namespace vexora {

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x, float y) : x(x), y(y) {}

  static const Vector2 zero;
  static const Vector2 one;
  static const Vector2 up;
  static const Vector2 down;
  static const Vector2 left;
  static const Vector2 right;
  static const Vector2 positiveInfinity;
  static const Vector2 negativeInfinity;

  // Component 0 is x, 1 is y. Other indices are a programming error (they
  // read y in builds without asserts).
  constexpr float operator[](int i) const {
    assert(i >= 0 && i < 2);
    return i == 0 ? x : y;
  }
  constexpr float& operator[](int i) {
    assert(i >= 0 && i < 2);
    return i == 0 ? x : y;
  }
  constexpr void Set(float new_x, float new_y) {
    x = new_x;
    y = new_y;
  }

  // Computed in double, so huge components neither overflow nor lose the
  // direction when normalised.
  float magnitude() const { return static_cast<float>(std::sqrt(double(x) * x + double(y) * y)); }
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  // The unit vector in the same direction, or zero when the magnitude is at
  // most 1e-5.
  Vector2 normalized() const {
    double mag = std::sqrt(double(x) * x + double(y) * y);
    if (mag > 1e-5) return {static_cast<float>(x / mag), static_cast<float>(y / mag)};
    return {};
  }
  void Normalize() { *this = normalized(); }

  static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
  static float Distance(const Vector2& a, const Vector2& b) { return Vector2{a.x - b.x, a.y - b.y}.magnitude(); }
  static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  // Moves towards target by at most maxDistanceDelta without passing it.
  static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
  static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
  // The unsigned angle between the two directions in degrees, [0, 180]; 0
  // when either is (almost) zero.
  static float Angle(const Vector2& from, const Vector2& to);
  // Angle() with the sign of the turn: positive counter-clockwise.
  static float SignedAngle(const Vector2& from, const Vector2& to);
  static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
  // `v` turned 90 degrees counter-clockwise.
  static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
  // Reflects `direction` off the line whose normal is `normal` (unit length).
  static constexpr Vector2 Reflect(const Vector2& direction, const Vector2& normal) {
    float f = -2.0f * Dot(normal, direction);
    return {f * normal.x + direction.x, f * normal.y + direction.y};
  }
  static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
  }
  static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
  }
  // The vector form of Mathf::SmoothDamp; the speed limit applies to the
  // length of the step.
  static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
};

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};
inline constexpr Vector2 Vector2::positiveInfinity{Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector2 Vector2::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator*(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
constexpr Vector2 operator/(const Vector2& a, const Vector2& b) { return {a.x / b.x, a.y / b.y}; }
constexpr Vector2 operator*(const Vector2& a, float d) { return {a.x * d, a.y * d}; }
constexpr Vector2 operator*(float d, const Vector2& a) { return {a.x * d, a.y * d}; }
constexpr Vector2 operator/(const Vector2& a, float d) { return {a.x / d, a.y / d}; }
constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
constexpr Vector2& operator+=(Vector2& a, const Vector2& b) { return a = a + b; }
constexpr Vector2& operator-=(Vector2& a, const Vector2& b) { return a = a - b; }
constexpr Vector2& operator*=(Vector2& a, const Vector2& b) { return a = a * b; }
constexpr Vector2& operator*=(Vector2& a, float d) { return a = a * d; }
constexpr Vector2& operator/=(Vector2& a, float d) { return a = a / d; }
// Approximate: within 1e-5 (see above). Not transitive; use exact field
// comparison where that matters.
constexpr bool operator==(const Vector2& a, const Vector2& b) { return (a - b).sqrMagnitude() < 1e-10f; }
constexpr bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }

// "(1.00, 2.00)"
std::string ToString(const Vector2& v);

}  // namespace vexora
