/*
 * Implements the heavier three-component operations: stepping, angles, projection, spherical
 * interpolation and rotation. Inputs are widened to D3 so that products and square roots run in
 * double, and ToFloat narrows the result once at the end. SlerpUnclamped and RotateTowards share
 * one scheme: split both vectors into direction and length, turn the direction inside their common
 * plane, then scale it by a separately computed length.
 */
#include "vexora/core/Vector3.h"

#include <algorithm>

#include "core/detail/SmoothDamp.h"
#include "core/detail/TextFormat.h"

namespace vexora {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct D3 {
  double x, y, z;
};

D3 ToD3(const Vector3& v) { return {v.x, v.y, v.z}; }
double Dot(const D3& a, const D3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Length(const D3& a) { return std::sqrt(Dot(a, a)); }
D3 Scaled(const D3& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
D3 Add(const D3& a, const D3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
D3 Cross(const D3& a, const D3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vector3 ToFloat(const D3& a) { return {static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.z)}; }

// A unit vector perpendicular to `unit`, in the plane of `unit` and `other`
// (any perpendicular one when the two are parallel).
D3 PerpendicularTowards(const D3& unit, const D3& other, double cos_angle) {
  // Both inputs must be unit vectors and cos_angle their dot product. For (1,0,0) and (0.6,0.8,0)
  // the cosine is 0.6, leaving (0,0.8,0), which normalises to (0,1,0).
  D3 ortho = Add(other, Scaled(unit, -cos_angle));
  double len = Length(ortho);
  if (len < 1e-9) {
    ortho = Cross(unit, D3{1, 0, 0});
    // A unit vector along x has no cross product with the x axis, so y is used: (1,0,0) then
    // yields (0,0,1).
    if (Length(ortho) < 1e-6) ortho = Cross(unit, D3{0, 1, 0});
    len = Length(ortho);
  }
  return Scaled(ortho, 1.0 / len);
}

}  // namespace

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
  D3 to = ToD3(target - current);
  // The qualifier is needed because a plain Dot would find the static member Vector3::Dot, which
  // hides the D3 overload.
  double sqr = vexora::Dot(to, to);
  if (sqr == 0.0 || (maxDistanceDelta >= 0.0f && sqr <= double(maxDistanceDelta) * maxDistanceDelta)) return target;
  return ToFloat(Add(ToD3(current), Scaled(to, maxDistanceDelta / std::sqrt(sqr))));
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
  D3 a = ToD3(from);
  D3 b = ToD3(to);
  double denominator = std::sqrt(vexora::Dot(a, a) * vexora::Dot(b, b));
  if (denominator < 1e-15) return 0.0f;
  double cos_angle = std::clamp(vexora::Dot(a, b) / denominator, -1.0, 1.0);
  return static_cast<float>(std::acos(cos_angle) * (180.0 / kPi));
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  // The axis decides the sign: from x to y gives 90 about +z and -90 about -z.
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
  if (v.sqrMagnitude() > maxLength * maxLength) return v.normalized() * maxLength;
  return v;
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
  D3 n = ToD3(onNormal);
  double sqr = vexora::Dot(n, n);
  // A normal too short to give a direction projects to zero, so ProjectOnPlane then returns v
  // unchanged. Otherwise the division by sqr lets the normal have any length: (2,3,0) on (0,2,0)
  // is 6/4 = 1.5 times the normal, (0,3,0).
  if (sqr < double(Mathf::Epsilon)) return zero;
  return ToFloat(Scaled(n, vexora::Dot(ToD3(v), n) / sqr));
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  D3 da = ToD3(a);
  D3 db = ToD3(b);
  double len_a = Length(da);
  double len_b = Length(db);
  // Very short vectors have no reliable direction, so the blend falls back to a straight line.
  if (len_a < 1e-5 || len_b < 1e-5) return LerpUnclamped(a, b, t);
  D3 ua = Scaled(da, 1.0 / len_a);
  D3 ub = Scaled(db, 1.0 / len_b);
  double cos_angle = std::clamp(vexora::Dot(ua, ub), -1.0, 1.0);
  double angle = std::acos(cos_angle) * t;
  D3 ortho = PerpendicularTowards(ua, ub, cos_angle);
  D3 direction = Add(Scaled(ua, std::cos(angle)), Scaled(ortho, std::sin(angle)));
  // Length blends linearly while direction turns: halfway from (2,0,0) to (0,4,0) is 45 degrees at
  // length 3, about (2.12, 2.12, 0).
  return ToFloat(Scaled(direction, len_a + (len_b - len_a) * t));
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
  D3 da = ToD3(current);
  D3 db = ToD3(target);
  double len_a = Length(da);
  double len_b = Length(db);
  if (len_a < 1e-5 || len_b < 1e-5) return MoveTowards(current, target, maxMagnitudeDelta);
  D3 ua = Scaled(da, 1.0 / len_a);
  D3 ub = Scaled(db, 1.0 / len_b);
  double cos_angle = std::clamp(vexora::Dot(ua, ub), -1.0, 1.0);
  double angle = std::acos(cos_angle);
  D3 direction = ub;
  // When the remaining angle fits in the step, the target direction is taken as it is, so the turn
  // can't overshoot. Length moves by its own limit and may arrive earlier or later.
  if (angle > maxRadiansDelta) {
    D3 ortho = PerpendicularTowards(ua, ub, cos_angle);
    direction = Add(Scaled(ua, std::cos(maxRadiansDelta)), Scaled(ortho, std::sin(maxRadiansDelta)));
  }
  double length = Mathf::MoveTowards(static_cast<float>(len_a), static_cast<float>(len_b), maxMagnitudeDelta);
  return ToFloat(Scaled(direction, length));
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  return detail::SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

std::string ToString(const Vector3& v) { return detail::FixedTuple(2, v.x, v.y, v.z); }

}  // namespace vexora
