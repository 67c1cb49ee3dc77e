/*
 * Builds, combines, inverts and takes apart 4x4 float matrices. Elements lie column after column
 * in m, and vectors are columns multiplied from the right, so translation sits in the last column.
 * TRS is the base of Translate, Rotate and Scale, while rotation and lossyScale read its parts
 * back. Sums are formed in double and rounded to float at the end, which keeps the rounding error
 * of long products small.
 */
#include "vexora/core/Matrix4x4.h"

#include <cmath>

#include "core/detail/TextFormat.h"

namespace vexora {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The rotation matrix of q (normalised first), row-major r[row][column].
void RotationRows(const Quaternion& q, double r[3][3]) {
  double x = q.x, y = q.y, z = q.z, w = q.w;
  double n = x * x + y * y + z * z + w * w;
  // Dividing by the squared length normalises without a square root. The quaternion (0, 0, 1, 1)
  // has n = 2 and s = 1, which gives r[0][0] = 0 and r[1][0] = 1, a quarter turn from x to y. A
  // zero quaternion gets s = 0 and ends as the identity.
  double s = n > 0.0 ? 2.0 / n : 0.0;
  double xx = x * x * s, yy = y * y * s, zz = z * z * s;
  double xy = x * y * s, xz = x * z * s, yz = y * z * s;
  double wx = w * x * s, wy = w * y * s, wz = w * z * s;
  r[0][0] = 1.0 - (yy + zz);
  r[0][1] = xy - wz;
  r[0][2] = xz + wy;
  r[1][0] = xy + wz;
  r[1][1] = 1.0 - (xx + zz);
  r[1][2] = yz - wx;
  r[2][0] = xz - wy;
  r[2][1] = yz + wx;
  r[2][2] = 1.0 - (xx + yy);
}

// For a matrix from TRS this is the size of the scale on that axis, because rotation columns have
// length one.
double ColumnLength(const Matrix4x4& a, int column) {
  double x = a(0, column), y = a(1, column), z = a(2, column);
  return std::sqrt(x * x + y * y + z * z);
}

// Covers the upper left 3x3 part, so translation has no influence. A negative value means that the
// axes are mirrored.
double Determinant3(const Matrix4x4& a) {
  double a00 = a(0, 0), a01 = a(0, 1), a02 = a(0, 2);
  double a10 = a(1, 0), a11 = a(1, 1), a12 = a(1, 2);
  double a20 = a(2, 0), a21 = a(2, 1), a22 = a(2, 2);
  return a00 * (a11 * a22 - a12 * a21) - a01 * (a10 * a22 - a12 * a20) + a02 * (a10 * a21 - a11 * a20);
}

}  // namespace

Vector4 Matrix4x4::GetColumn(int index) const {
  assert(index >= 0 && index < 4);
  // With asserts compiled out, the mask still keeps the access inside m: index 5 reads column 1.
  int c = (index & 3) * 4;
  return {m[c], m[c + 1], m[c + 2], m[c + 3]};
}

Vector4 Matrix4x4::GetRow(int index) const {
  assert(index >= 0 && index < 4);
  int r = index & 3;
  // Neighbours in a row are four elements apart, as storage goes by column.
  return {m[r], m[4 + r], m[8 + r], m[12 + r]};
}

void Matrix4x4::SetColumn(int index, const Vector4& column) {
  assert(index >= 0 && index < 4);
  int c = (index & 3) * 4;
  m[c] = column.x;
  m[c + 1] = column.y;
  m[c + 2] = column.z;
  m[c + 3] = column.w;
}

void Matrix4x4::SetRow(int index, const Vector4& row) {
  assert(index >= 0 && index < 4);
  int r = index & 3;
  m[r] = row.x;
  m[4 + r] = row.y;
  m[8 + r] = row.z;
  m[12 + r] = row.w;
}

// The full transform with the perspective divide. Where w comes out as 0 the result is infinite or
// NaN, so callers must keep points off that plane.
Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  const Matrix4x4& a = *this;
  double x = double(a(0, 0)) * p.x + double(a(0, 1)) * p.y + double(a(0, 2)) * p.z + a(0, 3);
  double y = double(a(1, 0)) * p.x + double(a(1, 1)) * p.y + double(a(1, 2)) * p.z + a(1, 3);
  double z = double(a(2, 0)) * p.x + double(a(2, 1)) * p.y + double(a(2, 2)) * p.z + a(2, 3);
  double w = double(a(3, 0)) * p.x + double(a(3, 1)) * p.y + double(a(3, 2)) * p.z + a(3, 3);
  return {static_cast<float>(x / w), static_cast<float>(y / w), static_cast<float>(z / w)};
}

// Leaves out the bottom row and the divide, so it agrees with MultiplyPoint where that row is 0,
// 0, 0, 1.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
  const Matrix4x4& a = *this;
  return {static_cast<float>(double(a(0, 0)) * p.x + double(a(0, 1)) * p.y + double(a(0, 2)) * p.z + a(0, 3)),
          static_cast<float>(double(a(1, 0)) * p.x + double(a(1, 1)) * p.y + double(a(1, 2)) * p.z + a(1, 3)),
          static_cast<float>(double(a(2, 0)) * p.x + double(a(2, 1)) * p.y + double(a(2, 2)) * p.z + a(2, 3))};
}

// Ignores the translation column: a direction turns and scales but doesn't move.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
  const Matrix4x4& a = *this;
  return {static_cast<float>(double(a(0, 0)) * v.x + double(a(0, 1)) * v.y + double(a(0, 2)) * v.z),
          static_cast<float>(double(a(1, 0)) * v.x + double(a(1, 1)) * v.y + double(a(1, 2)) * v.z),
          static_cast<float>(double(a(2, 0)) * v.x + double(a(2, 1)) * v.y + double(a(2, 2)) * v.z)};
}

namespace {

// Sub-determinants of the top two and bottom two rows (Laplace expansion);
// the determinant and the adjugate are built from them.
struct Expansion {
  double a[4][4];
  // Both arrays follow the column pairs 01, 02, 03, 12, 13, 23; s takes them from rows 0 and 1, c
  // from rows 2 and 3.
  double s[6];
  double c[6];
  double det;

  explicit Expansion(const Matrix4x4& mat) {
    for (int r = 0; r < 4; ++r) {
      for (int col = 0; col < 4; ++col) a[r][col] = mat(r, col);
    }
    s[0] = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    s[1] = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    s[2] = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    s[3] = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    s[4] = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    s[5] = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    c[5] = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    c[4] = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    c[3] = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    c[2] = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    c[1] = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    c[0] = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    // Each top pair meets the bottom pair of the other two columns, such as 01 with 23. The signs
    // follow from the order of the columns, so reordering s or c breaks this line and the inverse.
    det = s[0] * c[5] - s[1] * c[4] + s[2] * c[3] + s[3] * c[2] - s[4] * c[1] + s[5] * c[0];
  }
};

}  // namespace

float Matrix4x4::determinant() const { return static_cast<float>(Expansion(*this).det); }

Matrix4x4 Matrix4x4::inverse() const {
  Expansion e(*this);
  // A singular matrix yields zero instead of an error, so callers can test for that. The
  // comparison is exact: a tiny determinant still goes through.
  if (e.det == 0.0 || !std::isfinite(e.det)) return zero;
  const auto& a = e.a;
  const double* s = e.s;
  const double* c = e.c;
  // The adjugate, still to be divided by the determinant. Its first two columns use the bottom
  // minors c, its last two the top minors s.
  double inv[4][4] = {
      {a[1][1] * c[5] - a[1][2] * c[4] + a[1][3] * c[3], -a[0][1] * c[5] + a[0][2] * c[4] - a[0][3] * c[3],
       a[3][1] * s[5] - a[3][2] * s[4] + a[3][3] * s[3], -a[2][1] * s[5] + a[2][2] * s[4] - a[2][3] * s[3]},
      {-a[1][0] * c[5] + a[1][2] * c[2] - a[1][3] * c[1], a[0][0] * c[5] - a[0][2] * c[2] + a[0][3] * c[1],
       -a[3][0] * s[5] + a[3][2] * s[2] - a[3][3] * s[1], a[2][0] * s[5] - a[2][2] * s[2] + a[2][3] * s[1]},
      {a[1][0] * c[4] - a[1][1] * c[2] + a[1][3] * c[0], -a[0][0] * c[4] + a[0][1] * c[2] - a[0][3] * c[0],
       a[3][0] * s[4] - a[3][1] * s[2] + a[3][3] * s[0], -a[2][0] * s[4] + a[2][1] * s[2] - a[2][3] * s[0]},
      {-a[1][0] * c[3] + a[1][1] * c[1] - a[1][2] * c[0], a[0][0] * c[3] - a[0][1] * c[1] + a[0][2] * c[0],
       -a[3][0] * s[3] + a[3][1] * s[1] - a[3][2] * s[0], a[2][0] * s[3] - a[2][1] * s[1] + a[2][2] * s[0]},
  };
  Matrix4x4 result;
  for (int r = 0; r < 4; ++r) {
    for (int col = 0; col < 4; ++col) {
      float v = static_cast<float>(inv[r][col] / e.det);
      // An inverse too large for floats is as unusable as a singular one.
      if (!std::isfinite(v)) return zero;
      result(r, col) = v;
    }
  }
  return result;
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 result;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) result(c, r) = (*this)(r, c);
  }
  return result;
}

// Rebuilds the rotation from the z and y columns alone. The x column is never read, so a mirrored
// x axis doesn't disturb it; lossyScale reports the mirroring instead.
Quaternion Matrix4x4::rotation() const {
  // Normalise the columns first so that small scales keep their rotation.
  double lz = ColumnLength(*this, 2);
  double ly = ColumnLength(*this, 1);
  // Written as a negation so that a NaN length also ends here, before it is used as a divisor.
  if (!(lz > 0.0)) return Quaternion::identity;
  Vector3 forward{static_cast<float>(m[8] / lz), static_cast<float>(m[9] / lz), static_cast<float>(m[10] / lz)};
  Vector3 up =
      ly > 0.0 ? Vector3{static_cast<float>(m[4] / ly), static_cast<float>(m[5] / ly), static_cast<float>(m[6] / ly)}
               : Vector3::up;
  return Quaternion::LookRotation(forward, up);
}

// Lengths carry no sign, and the determinant tells just whether an odd number of axes is flipped.
// The minus always goes to x: a scale of (1, -2, 3) reads back as (-1, 2, 3), and two flipped axes
// read back as positive.
Vector3 Matrix4x4::lossyScale() const {
  double sx = ColumnLength(*this, 0);
  if (Determinant3(*this) < 0.0) sx = -sx;
  return {static_cast<float>(sx), static_cast<float>(ColumnLength(*this, 1)),
          static_cast<float>(ColumnLength(*this, 2))};
}

bool Matrix4x4::isIdentity() const {
  for (int i = 0; i < 16; ++i) {
    if (m[i] != identity.m[i]) return false;
  }
  return true;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
  double r[3][3];
  RotationRows(rot, r);
  const double s[3] = {scale.x, scale.y, scale.z};
  Matrix4x4 result;
  for (int row = 0; row < 3; ++row) {
    // Scales whole columns, which is the rotation times a diagonal matrix: a point is scaled
    // first, then rotated, then moved.
    for (int col = 0; col < 3; ++col) result(row, col) = static_cast<float>(r[row][col] * s[col]);
  }
  result(0, 3) = pos.x;
  result(1, 3) = pos.y;
  result(2, 3) = pos.z;
  result(3, 3) = 1.0f;
  return result;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) { return TRS(v, Quaternion::identity, Vector3::one); }
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) { return TRS(Vector3::zero, q, Vector3::one); }
Matrix4x4 Matrix4x4::Scale(const Vector3& v) { return TRS(Vector3::zero, Quaternion::identity, v); }

// Maps the box onto -1 to 1 on each axis, looking down negative z: z = -zNear becomes -1 and z =
// -zFar becomes 1. With left 0 and right 800, x = 800 gives 2 - 1 = 1. Opposite borders must
// differ, or the divisions are by zero.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  Matrix4x4 r;
  double w = double(right) - left;
  double h = double(top) - bottom;
  double d = double(zFar) - zNear;
  r(0, 0) = static_cast<float>(2.0 / w);
  r(1, 1) = static_cast<float>(2.0 / h);
  r(2, 2) = static_cast<float>(-2.0 / d);
  r(0, 3) = static_cast<float>(-(double(right) + left) / w);
  r(1, 3) = static_cast<float>(-(double(top) + bottom) / h);
  r(2, 3) = static_cast<float>(-(double(zFar) + zNear) / d);
  r(3, 3) = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
  Matrix4x4 r;
  // fov is the full vertical angle in degrees, and dividing by 360 halves it on the way to
  // radians: 90 gives the tangent of 45 degrees, so f is 1.
  double f = 1.0 / std::tan(double(fov) * kPi / 360.0);
  double d = double(zNear) - zFar;
  r(0, 0) = static_cast<float>(f / aspect);
  r(1, 1) = static_cast<float>(f);
  r(2, 2) = static_cast<float>((double(zFar) + zNear) / d);
  r(2, 3) = static_cast<float>(2.0 * zFar * zNear / d);
  // Makes w equal to -z, so the later divide shrinks distant points. Together with the two values
  // above, it takes z = -zNear to -1 and z = -zFar to 1.
  r(3, 2) = -1.0f;
  return r;
}

// The product applies b first and then a, so the order of the operands matters.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 result;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += double(a(r, k)) * b(k, c);
      result(r, c) = static_cast<float>(sum);
    }
  }
  return result;
}

Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
  double out[4];
  for (int r = 0; r < 4; ++r) {
    out[r] = double(a(r, 0)) * v.x + double(a(r, 1)) * v.y + double(a(r, 2)) * v.z + double(a(r, 3)) * v.w;
  }
  return {static_cast<float>(out[0]), static_cast<float>(out[1]), static_cast<float>(out[2]),
          static_cast<float>(out[3])};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int c = 0; c < 4; ++c) {
    // Equality means whatever it means for Vector4, while isIdentity compares the floats directly.
    if (a.GetColumn(c) != b.GetColumn(c)) return false;
  }
  return true;
}

// Writes row by row although storage goes by column, with tabs between values and a newline after
// each row, the last included.
std::string ToString(const Matrix4x4& m) {
  std::string out;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      if (c > 0) out += '\t';
      detail::AppendFixed(out, m(r, c), 5);
    }
    out += '\n';
  }
  return out;
}

}  // namespace vexora
