/*
 * Computes rotations in double precision and narrows the result to float once, on return. Public
 * methods widen their inputs to DQ or D3, run the shared helpers and go back through ToFloat. The
 * Slerp pair and RotateTowards rest on SlerpD, the Lerp pair on LerpD, and LookRotation falls back
 * on FromTo, which FromToRotation also uses. A zero-length axis or direction gives the identity
 * instead of NaN.
 */
#include "vexora/core/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "core/detail/TextFormat.h"

namespace vexora {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;

// Double-precision working copies: the float inputs are exact, and the
// rounding happens once, on the way out.
struct DQ {
  double x, y, z, w;
};
struct D3 {
  double x, y, z;
};

DQ ToDQ(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion ToFloat(const DQ& q) {
  return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z), static_cast<float>(q.w)};
}
double DotQ(const DQ& a, const DQ& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
// Hamilton product: the order matters, as the result rotates by b first and then by a.
DQ Multiply(const DQ& a, const DQ& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// Unit length; the zero (or non-finite) quaternion becomes the identity.
DQ Normalized(const DQ& q) {
  double n = std::sqrt(DotQ(q, q));
  // Written as a negated comparison so that NaN, for which n > 0 is false, also ends up here.
  if (!(n > 0.0) || !std::isfinite(n)) return {0, 0, 0, 1};
  return {q.x / n, q.y / n, q.z / n, q.w / n};
}

D3 ToD3(const Vector3& v) { return {v.x, v.y, v.z}; }
double Dot3(const D3& a, const D3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Length(const D3& a) { return std::sqrt(Dot3(a, a)); }
D3 Scaled(const D3& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
D3 Cross(const D3& a, const D3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// The quaternion of the rotation matrix whose columns are the orthonormal
// axes x, y and z.
DQ FromBasis(const D3& x, const D3& y, const D3& z) {
  double m00 = x.x, m10 = x.y, m20 = x.z;
  double m01 = y.x, m11 = y.y, m21 = y.z;
  double m02 = z.x, m12 = z.y, m22 = z.z;
  double trace = m00 + m11 + m22;
  DQ q;
  // Each branch stores one component as 0.25 * s and divides the others by s, so the branch is
  // chosen to keep s well away from zero. The identity basis has trace 3, so s = 4 and w = 1. A
  // half turn about x has trace -1 and m00 = 1, so the second branch gives s = 4 and x = 1, where
  // the first would have divided by zero.
  if (trace > 0.0) {
    double s = std::sqrt(trace + 1.0) * 2.0;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
  } else if (m00 > m11 && m00 > m22) {
    double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
    q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
    q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
  }
  return Normalized(q);
}

// Both inputs must be unit length. The quaternion (cross, 1 + dot) already has the right axis and
// half angle and only needs normalizing. From x to y the cross is (0, 0, 1) and the dot 0, so (0,
// 0, 1, 1) becomes about (0, 0, 0.707, 0.707), a quarter turn about z.
DQ FromTo(const D3& from_unit, const D3& to_unit) {
  double d = Dot3(from_unit, to_unit);
  if (1.0 + d < 1e-7) {
    // Opposite: any axis perpendicular to `from` gives a shortest turn.
    D3 axis = Cross(from_unit, D3{1, 0, 0});
    // When `from` lies along x the first cross product vanishes; y cannot be parallel to it as
    // well.
    if (Length(axis) < 1e-6) axis = Cross(from_unit, D3{0, 1, 0});
    axis = Scaled(axis, 1.0 / Length(axis));
    // A w of 0 is the cosine of a 90 degree half angle, so this is a half turn about the axis.
    return {axis.x, axis.y, axis.z, 0.0};
  }
  D3 c = Cross(from_unit, to_unit);
  return Normalized(DQ{c.x, c.y, c.z, 1.0 + d});
}

// Degrees into [0, 360); -0 and values that round up to 360 become 0.
float WrapDegrees(double degrees) {
  // fmod keeps the sign of its input: -450 gives -90, then 270. A tiny negative such as -1e-10
  // ends just under 360 as a double but rounds to 360 as a float, hence the second check after the
  // cast.
  double d = std::fmod(degrees, 360.0);
  if (d < 0.0) d += 360.0;
  float f = static_cast<float>(d);
  if (f >= 360.0f || f == 0.0f) f = 0.0f;
  return f;
}

// Does not clamp t: values outside 0 to 1 carry on past the ends, and callers that want a limit
// apply it first.
DQ SlerpD(const Quaternion& qa, const Quaternion& qb, double t) {
  DQ a = ToDQ(qa);
  DQ b = ToDQ(qb);
  double cos_half = DotQ(a, b);
  if (cos_half < 0.0) {  // the shorter way round
    // q and -q are the same rotation, so flipping b changes only the path taken, not the end
    // point.
    b = {-b.x, -b.y, -b.z, -b.w};
    cos_half = -cos_half;
  }
  double wa;
  double wb;
  // For nearly equal rotations sin(half) approaches zero, so linear weights replace the division
  // by it.
  if (cos_half > 0.9999995) {
    wa = 1.0 - t;
    wb = t;
  } else {
    double half = std::acos(std::min(cos_half, 1.0));
    double s = std::sin(half);
    // For rotations 90 degrees apart, half is 45 degrees, and at t = 0.5 both weights are
    // sin(22.5) / sin(45), about 0.541.
    wa = std::sin((1.0 - t) * half) / s;
    wb = std::sin(t * half) / s;
  }
  return Normalized({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

// Blends the components in a straight line and normalizes. It follows the same arc as SlerpD
// without the trigonometry, but the turning speed is not constant in t. It does not clamp t
// either.
DQ LerpD(const Quaternion& qa, const Quaternion& qb, double t) {
  DQ a = ToDQ(qa);
  DQ b = ToDQ(qb);
  if (DotQ(a, b) < 0.0) b = {-b.x, -b.y, -b.z, -b.w};
  return Normalized({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

}  // namespace

// Turns about z first, then x, then y. Half angles are used because a quaternion stores the sine
// and cosine of half the turn: Euler(0, 90, 0) has hy at 45 degrees and gives about (0, 0.707, 0,
// 0.707).
Quaternion Quaternion::Euler(float x, float y, float z) {
  double hx = x * kDegToRad * 0.5;
  double hy = y * kDegToRad * 0.5;
  double hz = z * kDegToRad * 0.5;
  double sx = std::sin(hx), cx = std::cos(hx);
  double sy = std::sin(hy), cy = std::cos(hy);
  double sz = std::sin(hz), cz = std::cos(hz);
  // The product qy * qx * qz written out.
  return ToFloat({cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
                  cy * cx * cz + sy * sx * sz});
}

Vector3 Quaternion::eulerAngles() const {
  DQ q = Normalized(ToDQ(*this));
  double xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  double xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  double wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  double m00 = 1.0 - 2.0 * (yy + zz), m01 = 2.0 * (xy - wz), m02 = 2.0 * (xz + wy);
  double m10 = 2.0 * (xy + wz), m11 = 1.0 - 2.0 * (xx + zz), m12 = 2.0 * (yz - wx);
  double m20 = 2.0 * (xz - wy), m21 = 2.0 * (yz + wx), m22 = 1.0 - 2.0 * (xx + yy);
  // M = Ry(yaw) * Rx(pitch) * Rz(roll): m12 = -sin(pitch), and the column
  // (m10, m11) has length cos(pitch).
  double cos_pitch = std::hypot(m10, m11);
  // cos_pitch is never negative, so pitch lies between -90 and 90 degrees before wrapping; -30 is
  // returned as 330.
  double pitch = std::atan2(-m12, cos_pitch);
  double yaw;
  double roll;
  if (cos_pitch < 1e-5) {
    // Gimbal lock: yaw and roll turn about the same axis. Put it all in yaw.
    roll = 0.0;
    // With roll at 0 the first column of M is (cos(yaw), 0, -sin(yaw)), which stays usable when
    // m02 and m22 lose the yaw.
    yaw = std::atan2(-m20, m00);
  } else {
    // m02 and m22 are sin(yaw) and cos(yaw), both scaled by cos(pitch), which cancels because it
    // is positive here.
    yaw = std::atan2(m02, m22);
    // Roll from Ry(-yaw) * M, which stays well conditioned near the lock
    // and keeps yaw, pitch and roll consistent with each other.
    double sy = std::sin(yaw), cy = std::cos(yaw);
    roll = std::atan2(sy * m21 - cy * m01, cy * m00 - sy * m20);
  }
  return {WrapDegrees(pitch * kRadToDeg), WrapDegrees(yaw * kRadToDeg), WrapDegrees(roll * kRadToDeg)};
}

Quaternion Quaternion::normalized() const { return ToFloat(Normalized(ToDQ(*this))); }

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
  DQ q = Normalized(ToDQ(*this));
  double s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
  // s is not negative, so the angle runs from 0 to 360. A negative w gives more than 180 degrees
  // rather than a reversed axis.
  angle = static_cast<float>(2.0 * std::atan2(s, q.w) * kRadToDeg);
  if (s > 1e-12) {
    axis = {static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s)};
  } else {
    // Without a measurable turn the axis is undefined, so a fixed one is reported instead of
    // dividing by almost zero.
    axis = Vector3::right;
  }
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
  D3 a = ToD3(axis);
  double len = Length(a);
  if (!(len > 0.0) || !std::isfinite(len)) return identity;
  double half = degrees * kDegToRad * 0.5;
  // Dividing by len here normalizes the axis, so callers may pass one of any finite, non-zero
  // length.
  double s = std::sin(half) / len;
  return ToFloat({a.x * s, a.y * s, a.z * s, std::cos(half)});
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  D3 f = ToD3(forward);
  double len = Length(f);
  // Same cut-off as Vector3::normalized(): below it the direction is noise.
  if (!(len > 1e-5) || !std::isfinite(len)) return identity;
  D3 z = Scaled(f, 1.0 / len);
  // The order of the cross products keeps the basis right-handed: forward (0, 0, 1) with up (0, 1,
  // 0) gives x = (1, 0, 0) and y = (0, 1, 0), the identity.
  D3 x = Cross(ToD3(up), z);
  double x_len = Length(x);
  // `up` is zero or parallel to the direction, so it cannot fix the roll. The shortest turn from
  // +z is used and `up` is ignored.
  if (!(x_len > 1e-6) || !std::isfinite(x_len)) return ToFloat(FromTo(D3{0, 0, 1}, z));
  x = Scaled(x, 1.0 / x_len);
  D3 y = Cross(z, x);
  return ToFloat(FromBasis(x, y, z));
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  D3 a = ToD3(from);
  D3 b = ToD3(to);
  double la = Length(a);
  double lb = Length(b);
  if (!(la > 0.0) || !(lb > 0.0) || !std::isfinite(la) || !std::isfinite(lb)) return identity;
  return ToFloat(FromTo(Scaled(a, 1.0 / la), Scaled(b, 1.0 / lb)));
}

// Conjugate over squared length, so quaternions that are not unit length invert too: (0, 0, 0, 2)
// has n = 4 and gives w = 0.5. The zero quaternion has no inverse and is returned as it came.
Quaternion Quaternion::Inverse(const Quaternion& q) {
  DQ d = ToDQ(q);
  double n = DotQ(d, d);
  if (!(n > 0.0)) return q;
  return ToFloat({-d.x / n, -d.y / n, -d.z / n, d.w / n});
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  DQ qa = Normalized(ToDQ(a));
  // The rotation that leads from a to b. The conjugate serves as the inverse only because qa has
  // been normalized.
  DQ r = Multiply({-qa.x, -qa.y, -qa.z, qa.w}, Normalized(ToDQ(b)));
  // atan2 keeps small angles exact where acos of a dot near 1 would not.
  double s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
  // The absolute value treats q and -q as one rotation, which keeps the result between 0 and 180
  // degrees.
  return static_cast<float>(2.0 * std::atan2(s, std::abs(r.w)) * kRadToDeg);
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return ToFloat(SlerpD(a, b, Mathf::Clamp01(t)));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  return ToFloat(SlerpD(a, b, t));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  return ToFloat(LerpD(a, b, Mathf::Clamp01(t)));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  return ToFloat(LerpD(a, b, t));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
  float angle = Angle(from, to);
  // Also keeps the division below from dividing by zero.
  if (angle == 0.0f) return to;
  // With 90 degrees to go and a step of 30, t is 1/3. A step longer than the angle stops at `to`,
  // while a negative step gives a negative t and turns away from it.
  return ToFloat(SlerpD(from, to, std::min(1.0, double(maxDegreesDelta) / angle)));
}

Quaternion& operator*=(Quaternion& a, const Quaternion& b) { return a = a * b; }

// Expands q * v * inverse(q) into v + w * t + u x t with t = 2 * (u x v), which holds only for a
// unit q. q is not normalized here, so another length distorts the vector.
Vector3 operator*(const Quaternion& q, const Vector3& v) {
  D3 u{q.x, q.y, q.z};
  D3 p = ToD3(v);
  D3 t = Scaled(Cross(u, p), 2.0);
  D3 c = Cross(u, t);
  return {static_cast<float>(p.x + q.w * t.x + c.x), static_cast<float>(p.y + q.w * t.y + c.y),
          static_cast<float>(p.z + q.w * t.z + c.z)};
}

std::string ToString(const Quaternion& q) { return detail::FixedTuple(5, q.x, q.y, q.z, q.w); }

}  // namespace vexora
