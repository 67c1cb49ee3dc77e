#pragma once
// A 3D float vector in the engine's left-handed, y-up space: +x is right,
// +y up, +z forward. Equality is approximate: within 1e-5 (squared distance
// below 1e-10).
//
// Converts implicitly from Vector2 (z = 0) and to Vector2 (z dropped).

#include <cassert>
#include <cmath>
#include <string>

#include "vexora/core/Mathf.h"
#include "vexora/core/Vector2.h"

namespace vexora {

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x, float y, float z) : x(x), y(y), z(z) {}
  constexpr Vector3(float x, float y) : x(x), y(y) {}
  constexpr Vector3(const Vector2& v) : x(v.x), y(v.y) {}
  constexpr operator Vector2() const { return {x, y}; }

  static const Vector3 zero;
  static const Vector3 one;
  static const Vector3 up;
  static const Vector3 down;
  static const Vector3 left;
  static const Vector3 right;
  static const Vector3 forward;
  static const Vector3 back;
  static const Vector3 positiveInfinity;
  static const Vector3 negativeInfinity;

  // Components 0, 1, 2 are x, y, z. Other indices are a programming error
  // (they read z in builds without asserts).
  constexpr float operator[](int i) const {
    assert(i >= 0 && i < 3);
    return i == 0 ? x : (i == 1 ? y : z);
  }
  constexpr float& operator[](int i) {
    assert(i >= 0 && i < 3);
    return i == 0 ? x : (i == 1 ? y : z);
  }
  constexpr void Set(float new_x, float new_y, float new_z) {
    x = new_x;
    y = new_y;
    z = new_z;
  }

  // Computed in double: huge components neither overflow nor lose the
  // direction when normalised.
  float magnitude() const { return static_cast<float>(std::sqrt(double(x) * x + double(y) * y + double(z) * z)); }
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  // The unit vector in the same direction, or zero when the magnitude is at
  // most 1e-5.
  Vector3 normalized() const {
    double mag = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
    if (mag > 1e-5) {
      return {static_cast<float>(x / mag), static_cast<float>(y / mag), static_cast<float>(z / mag)};
    }
    return {};
  }
  void Normalize() { *this = normalized(); }

  static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Cross(right, up) == forward.
  static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(const Vector3& a, const Vector3& b) {
    return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}.magnitude();
  }
  static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  // Moves towards target by at most maxDistanceDelta without passing it.
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
  static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // The unsigned angle between the two directions in degrees, [0, 180]; 0
  // when either is (almost) zero.
  static float Angle(const Vector3& from, const Vector3& to);
  // Angle() with a sign: positive when a positive rotation about `axis`
  // (Quaternion::AngleAxis) turns `from` towards `to`.
  static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
  static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
  // Reflects `direction` off the plane whose normal is `normal` (unit length).
  static constexpr Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
    float f = -2.0f * Dot(normal, direction);
    return {f * normal.x + direction.x, f * normal.y + direction.y, f * normal.z + direction.z};
  }
  // The part of `v` along `onNormal` (any length); zero for a zero normal.
  static Vector3 Project(const Vector3& v, const Vector3& onNormal);
  // `v` minus its part along `planeNormal`.
  static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
  static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
  }
  static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
  }
  // Turns a towards b along the arc between their directions while the
  // length goes linearly from |a| to |b|. t is clamped to [0, 1] by Slerp.
  static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
  static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);
  // Turns `current` towards `target` by at most maxRadiansDelta and changes
  // its length by at most maxMagnitudeDelta, without passing the target.
  static Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta);
  // The vector form of Mathf::SmoothDamp; the speed limit applies to the
  // length of the step.
  static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
};

inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 Vector3::positiveInfinity{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector3 Vector3::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator*(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr Vector3 operator/(const Vector3& a, const Vector3& b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }
constexpr Vector3 operator*(const Vector3& a, float d) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3 operator*(float d, const Vector3& a) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3 operator/(const Vector3& a, float d) { return {a.x / d, a.y / d, a.z / d}; }
constexpr Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3& operator+=(Vector3& a, const Vector3& b) { return a = a + b; }
constexpr Vector3& operator-=(Vector3& a, const Vector3& b) { return a = a - b; }
constexpr Vector3& operator*=(Vector3& a, const Vector3& b) { return a = a * b; }
constexpr Vector3& operator*=(Vector3& a, float d) { return a = a * d; }
constexpr Vector3& operator/=(Vector3& a, float d) { return a = a / d; }
// Approximate: within 1e-5 (see above). Not transitive.
constexpr bool operator==(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() < 1e-10f; }
constexpr bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }

// "(1.00, 2.00, 3.00)"
std::string ToString(const Vector3& v);

}  // namespace vexora
