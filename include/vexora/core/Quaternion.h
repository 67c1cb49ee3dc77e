#pragma once
// A rotation as a unit quaternion (x, y, z, w), in the engine's left-handed,
// y-up space. Euler angles are in degrees and apply about z first, then x,
// then y: Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) *
// AngleAxis(z, forward). `a * b` rotates by b first, then by a.
//
// Equality follows the engine's rule: equal when Dot(a, b) > 1 - 1e-6. The
// dot's sign is not ignored, so q and -q (the same rotation) compare unequal;
// compare Angle(a, b) where that matters.

#include <string>

#include "vexora/core/Vector3.h"

namespace vexora {

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  // The default is the identity, not the zero quaternion.
  constexpr Quaternion() = default;
  constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

  static const Quaternion identity;

  constexpr void Set(float new_x, float new_y, float new_z, float new_w) {
    x = new_x;
    y = new_y;
    z = new_z;
    w = new_w;
  }

  // The same rotation as Euler angles, each in [0, 360). Pitch (x) comes out
  // in [0, 90] or [270, 360). At a pitch of +-90 degrees (gimbal lock) the
  // roll (z) is 0 and the whole turn goes into the yaw (y).
  Vector3 eulerAngles() const;
  // Unit length; the zero quaternion normalises to the identity.
  Quaternion normalized() const;
  void Normalize() { *this = normalized(); }
  // The rotation angle in degrees, [0, 360], and its unit axis; the axis is
  // (1, 0, 0) for a rotation by 0.
  void ToAngleAxis(float& angle, Vector3& axis) const;

  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  // A rotation by `degrees` about `axis` (any length). A zero axis gives the
  // identity.
  static Quaternion AngleAxis(float degrees, const Vector3& axis);
  // The rotation that turns +z to `forward` and keeps +y as close to `up` as
  // possible. A zero forward gives the identity; an up parallel to forward
  // gives the shortest turn from +z to forward.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up);
  // The shortest rotation turning the direction `from` into `to`. A zero
  // vector gives the identity; opposite directions a half turn about an axis
  // perpendicular to `from`.
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
  // The inverse rotation (conjugate divided by the squared length, so a
  // not-quite-unit quaternion inverts too).
  static Quaternion Inverse(const Quaternion& q);
  static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // The angle in degrees, [0, 180], of the rotation from a to b.
  static float Angle(const Quaternion& a, const Quaternion& b);
  // Spherical interpolation along the shorter arc; t clamped to [0, 1].
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // Component interpolation along the shorter arc, normalised.
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // Turns `from` towards `to` by at most maxDegreesDelta without passing it.
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
  static Quaternion Normalize(const Quaternion& q) { return q.normalized(); }
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
Quaternion& operator*=(Quaternion& a, const Quaternion& b);
// Rotates the point (or direction) v.
Vector3 operator*(const Quaternion& q, const Vector3& v);
constexpr bool operator==(const Quaternion& a, const Quaternion& b) { return Quaternion::Dot(a, b) > 1.0f - 1e-6f; }
constexpr bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }

// "(0.00000, 0.00000, 0.00000, 1.00000)"
std::string ToString(const Quaternion& q);

}  // namespace vexora
