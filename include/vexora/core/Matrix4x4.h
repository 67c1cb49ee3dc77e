#pragma once
// A 4x4 float matrix acting on column vectors (p' = M * p), as transforms
// and cameras use it.
//
// Storage is column-major: `m[column * 4 + row]`; read elements with
// `(row, column)`. Translation sits in column 3. `a * b` applies b first.
// Ortho() and Perspective() build OpenGL-style clip-space projections: the
// camera looks down -z and depth maps to [-1, 1] in normalised device
// coordinates.

#include <cassert>
#include <string>

#include "vexora/core/Quaternion.h"
#include "vexora/core/Vector3.h"
#include "vexora/core/Vector4.h"

namespace vexora {

struct Matrix4x4 {
  float m[16] = {};

  // The default is the zero matrix.
  constexpr Matrix4x4() = default;
  // From four columns.
  constexpr Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
      : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

  static const Matrix4x4 identity;
  static const Matrix4x4 zero;

  // Rows and columns 0..3; other indices are a programming error (they are
  // wrapped into range in builds without asserts).
  constexpr float operator()(int row, int column) const {
    assert(row >= 0 && row < 4 && column >= 0 && column < 4);
    return m[(column & 3) * 4 + (row & 3)];
  }
  constexpr float& operator()(int row, int column) {
    assert(row >= 0 && row < 4 && column >= 0 && column < 4);
    return m[(column & 3) * 4 + (row & 3)];
  }
  // Column-major index 0..15.
  constexpr float operator[](int index) const {
    assert(index >= 0 && index < 16);
    return m[index & 15];
  }
  constexpr float& operator[](int index) {
    assert(index >= 0 && index < 16);
    return m[index & 15];
  }

  Vector4 GetColumn(int index) const;
  Vector4 GetRow(int index) const;
  void SetColumn(int index, const Vector4& column);
  void SetRow(int index, const Vector4& row);
  // The translation (column 3).
  Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

  // Transforms a point with the full projective divide by w (for
  // projections). A point with w == 0 (on the eye plane) gives infinities.
  Vector3 MultiplyPoint(const Vector3& point) const;
  // Transforms a point by the affine part only (rotation, scale,
  // translation), ignoring the bottom row: faster, and right for TRS
  // matrices, wrong for projections.
  Vector3 MultiplyPoint3x4(const Vector3& point) const;
  // Transforms a direction by the upper 3x3 (no translation).
  Vector3 MultiplyVector(const Vector3& vector) const;

  float determinant() const;
  // The general inverse; a singular matrix (determinant 0) gives zero.
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;
  // The rotation of the upper 3x3, orthonormalised from its z (forward) and
  // y (up) columns; the identity when the z column is zero.
  Quaternion rotation() const;
  // The lengths of the first three columns. For a mirroring matrix
  // (negative determinant) the x scale is negated, so that
  // TRS(GetPosition(), rotation(), lossyScale()) rebuilds a matrix without
  // shear.
  Vector3 lossyScale() const;
  bool isIdentity() const;

  // Translation * Rotation * Scale: scales first, then rotates, then moves.
  static Matrix4x4 TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale);
  static Matrix4x4 Translate(const Vector3& v);
  static Matrix4x4 Rotate(const Quaternion& q);
  static Matrix4x4 Scale(const Vector3& v);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  // fov is the vertical field of view in degrees; aspect is width / height.
  static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
};

inline constexpr Matrix4x4 Matrix4x4::identity{Vector4{1, 0, 0, 0}, Vector4{0, 1, 0, 0}, Vector4{0, 0, 1, 0},
                                               Vector4{0, 0, 0, 1}};
inline constexpr Matrix4x4 Matrix4x4::zero{};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
// A Vector3 converts to a Vector4 with w = 0, so `m * v3` transforms it as
// a direction; use MultiplyPoint for points.
Vector4 operator*(const Matrix4x4& a, const Vector4& v);
// Approximate like Vector4: every column within 1e-5 of the other's.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

// Four lines "m00\tm01\tm02\tm03\n", five decimals each.
std::string ToString(const Matrix4x4& m);

}  // namespace vexora
