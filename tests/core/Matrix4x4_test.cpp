/*
 * Checks matrix layout, products, inverses, decomposition and projections against results worked
 * out by hand or by the quaternion and vector operations. One table of position, angles and scale
 * feeds the composition, inverse and decomposition tests, so a new row there is run through those
 * three. Comparisons of computed floats go through the two ExpectNear overloads, while values that
 * are stored or copied unchanged are compared exactly.
 */
#include "vexora/core/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>

#include "vexora/core/Random.h"

namespace vexora {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << ToString(actual);
  EXPECT_NEAR(actual.y, expected.y, tolerance) << ToString(actual);
  EXPECT_NEAR(actual.z, expected.z, tolerance) << ToString(actual);
}

// The index is flat and column-major, so a failure at element 12 means row 0 of column 3, the x
// translation. The tolerance is absolute, so tests with large intermediate values pass a wider
// one.
void ExpectNear(const Matrix4x4& actual, const Matrix4x4& expected, float tolerance = 1e-4f) {
  for (int i = 0; i < 16; ++i)
    EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i << "\n" << ToString(actual);
}

struct TrsCase {
  Vector3 position;
  Vector3 euler;
  Vector3 scale;
};

const TrsCase kTrsCases[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {30, 45, 60}, {1, 1, 1}},
    {{-5, 0.5f, 100}, {-20, 190, 5}, {2, 0.5f, 3}},
    {{3, -4, 5}, {90, 30, 0}, {-1, 1, 1}},  // mirrored
    {{0, 10, 0}, {10, 20, 30}, {1e-3f, 1e-3f, 1e-3f}},
};

TEST(Matrix4x4, LayoutIsColumnMajorWithTranslationInColumnThree) {
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::identity, {4, 5, 6});
  EXPECT_EQ(m.m[12], 1.0f);
  EXPECT_EQ(m(1, 3), 2.0f);
  EXPECT_EQ(m.GetColumn(3), Vector4(1, 2, 3, 1));
  EXPECT_EQ(m.GetRow(0), Vector4(4, 0, 0, 1));
  EXPECT_EQ(m.GetPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(m.transpose().GetColumn(0), m.GetRow(0));
  // Row 0 of column 1 is the first number written, 7; a setter that mixed up rows and columns
  // would put it at m(1, 0).
  m.SetColumn(1, Vector4(7, 8, 9, 0));
  EXPECT_EQ(m(0, 1), 7.0f);
  // Row 3, column 3 is flat index 3 * 4 + 3 = 15.
  m.SetRow(3, Vector4(0, 0, 0, 2));
  EXPECT_EQ(m.m[15], 2.0f);
  EXPECT_TRUE(Matrix4x4::identity.isIdentity());
  // A default-constructed matrix is zero, not identity, so it cannot serve as the start of a
  // product.
  EXPECT_EQ(Matrix4x4(), Matrix4x4::zero);
}

TEST(Matrix4x4, TrsAppliesScaleThenRotationThenTranslation) {
  for (const TrsCase& c : kTrsCases) {
    SCOPED_TRACE(ToString(c.euler));
    Quaternion rot = Quaternion::Euler(c.euler);
    Matrix4x4 m = Matrix4x4::TRS(c.position, rot, c.scale);
    Vector3 p{0.5f, -2, 7};
    // The expected point comes from the quaternion and vector operations alone, so the matrix is
    // not checked against itself.
    ExpectNear(m.MultiplyPoint3x4(p), c.position + rot * Vector3::Scale(c.scale, p));
    // A TRS matrix has the bottom row 0 0 0 1, so w stays 1 and the divide in MultiplyPoint
    // changes nothing.
    ExpectNear(m.MultiplyPoint(p), m.MultiplyPoint3x4(p));
    // Directions take rotation and scale but no translation.
    ExpectNear(m.MultiplyVector(p), rot * Vector3::Scale(c.scale, p));
    ExpectNear(m, Matrix4x4::Translate(c.position) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(c.scale));
  }
}

TEST(Matrix4x4, TrsTimesInverseIsIdentity) {
  for (const TrsCase& c : kTrsCases) {
    SCOPED_TRACE(ToString(c.euler));
    Matrix4x4 m = Matrix4x4::TRS(c.position, Quaternion::Euler(c.euler), c.scale);
    Matrix4x4 inv = m.inverse();
    // Both orders are checked. With scale 1e-3 and y = 10 the inverse holds entries near 10000,
    // which must cancel again in the product, hence the wider tolerance.
    ExpectNear(m * inv, Matrix4x4::identity, 1e-3f);
    ExpectNear(inv * m, Matrix4x4::identity, 1e-3f);
    // The 1e-3 scale magnifies float rounding of the moved point a thousandfold.
    ExpectNear(inv.MultiplyPoint3x4(m.MultiplyPoint3x4({1, 2, 3})), {1, 2, 3}, 5e-3f);
  }
}

TEST(Matrix4x4, InvertsGeneralMatrices) {
  Random::InitState(99);
  for (int i = 0; i < 50; ++i) {
    Matrix4x4 m;
    for (float& v : m.m) v = Random::Range(-3.0f, 3.0f);
    if (std::abs(m.determinant()) < 0.5f) continue;  // keep well-conditioned ones
    ExpectNear(m * m.inverse(), Matrix4x4::identity, 1e-3f);
  }
  // A projection does not have the bottom row 0 0 0 1, so an inverse that took it for an affine
  // matrix would fail here.
  Matrix4x4 p = Matrix4x4::Perspective(60, 1.5f, 0.3f, 1000);
  ExpectNear(p * p.inverse(), Matrix4x4::identity, 1e-3f);
}

TEST(Matrix4x4, SingularMatricesInvertToZero) {
  // Scale 0 on y makes column 1 zero, so the determinant is 0 and the rotation cannot bring it
  // back.
  Matrix4x4 flattened = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 0, 1});
  EXPECT_EQ(flattened.inverse(), Matrix4x4::zero);
  Matrix4x4 repeated = Matrix4x4::identity;
  repeated.SetRow(1, repeated.GetRow(0));
  EXPECT_EQ(repeated.inverse(), Matrix4x4::zero);
  EXPECT_EQ(Matrix4x4::zero.inverse(), Matrix4x4::zero);
}

TEST(Matrix4x4, DeterminantAndProductOrder) {
  EXPECT_FLOAT_EQ(Matrix4x4::Scale({2, 3, 4}).determinant(), 24.0f);
  // Rotation and translation leave the determinant alone; the one mirrored axis makes it -1.
  EXPECT_FLOAT_EQ(Matrix4x4::TRS({5, 6, 7}, Quaternion::Euler(1, 2, 3), {-1, 1, 1}).determinant(), -1.0f);
  // `a * b` applies b first: rotate, then move.
  Matrix4x4 m = Matrix4x4::Translate({10, 0, 0}) * Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0));
  // Yaw 90 turns forward into (1, 0, 0), then the move gives (11, 0, 0). The other order would
  // give (1, 0, -10).
  ExpectNear(m.MultiplyPoint3x4(Vector3::forward), {11, 0, 0});
  Vector4 h = m * Vector4(0, 0, 1, 1);
  ExpectNear(Vector3(h), {11, 0, 0});
  EXPECT_FLOAT_EQ(h.w, 1.0f);
}

TEST(Matrix4x4, RotationAndLossyScaleDecomposeTrs) {
  for (const TrsCase& c : kTrsCases) {
    SCOPED_TRACE(ToString(c.euler));
    Quaternion rot = Quaternion::Euler(c.euler);
    Matrix4x4 m = Matrix4x4::TRS(c.position, rot, c.scale);
    EXPECT_LT(Quaternion::Angle(m.rotation(), rot), 1e-2f);
    // A mirrored matrix does not tell which axis was flipped; the table flips x, and the sign is
    // expected back on x. The tolerance is tight because 1e-4 would be a tenth of the 1e-3 scale.
    ExpectNear(m.lossyScale(), c.scale, 1e-5f);
    ExpectNear(Matrix4x4::TRS(m.GetPosition(), m.rotation(), m.lossyScale()), m);
  }
  EXPECT_EQ(Matrix4x4::zero.rotation(), Quaternion::identity);
}

TEST(Matrix4x4, PerspectiveMapsTheFrustumToClipSpace) {
  const float fov = 60, aspect = 2, zNear = 0.5f, zFar = 100;
  Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
  const float depth = 10;
  // The field of view is vertical: at depth 10 the half height is 10 * tan(30) = 5.77, and the
  // half width is twice that with aspect 2.
  const float half_height = depth * std::tan(fov * 0.5f * Mathf::Deg2Rad);
  struct Case {
    Vector3 view;
    Vector3 ndc;
  };
  // The view looks down -z, with the near plane at -1 and the far plane at 1. The last two rows
  // take their z from the matrix itself, so they test only x and y.
  const Case cases[] = {
      {{0, 0, -zNear}, {0, 0, -1}},
      {{0, 0, -zFar}, {0, 0, 1}},
      {{0, half_height, -depth}, {0, 1, p.MultiplyPoint({0, 0, -depth}).z}},
      {{-half_height * aspect, 0, -depth}, {-1, 0, p.MultiplyPoint({0, 0, -depth}).z}},
  };
  for (const Case& c : cases) ExpectNear(p.MultiplyPoint(c.view), c.ndc);
  // Without the divide by w the result is clip space, not NDC: wrong for a
  // projection, and it grows with the distance.
  Vector3 undivided = p.MultiplyPoint3x4({0, half_height, -depth});
  // 5.77 / tan(30) = 10, which is the depth; dividing by w = 10 would give the 1 of the top edge.
  EXPECT_NEAR(undivided.y, depth, 1e-3f);
  Vector4 clip = p * Vector4(0, half_height, -depth, 1);
  EXPECT_NEAR(clip.w, depth, 1e-4f);
}

TEST(Matrix4x4, OrthoMapsTheBoxToTheUnitCube) {
  Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -3, 3, 0.3f, 1000);
  ExpectNear(o.MultiplyPoint({-4, -3, -0.3f}), {-1, -1, -1});
  ExpectNear(o.MultiplyPoint({4, 3, -1000}), {1, 1, 1});
  // The middle of the depth range is (0.3 + 1000) / 2 = 500.15, which maps to 0.
  ExpectNear(o.MultiplyPoint({0, 0, -500.15f}), {0, 0, 0});
  ExpectNear(o.MultiplyPoint3x4({2, 1.5f, -0.3f}), {0.5f, 0.5f, -1});
}

TEST(Matrix4x4, TextFormIsFourRowsOfFiveDecimals) {
  // Rows are printed although storage goes by columns, so the translation ends the first three
  // lines. The last row also ends with a newline.
  EXPECT_EQ(ToString(Matrix4x4::TRS({1, 2, 3}, Quaternion::identity, Vector3::one)),
            "1.00000\t0.00000\t0.00000\t1.00000\n"
            "0.00000\t1.00000\t0.00000\t2.00000\n"
            "0.00000\t0.00000\t1.00000\t3.00000\n"
            "0.00000\t0.00000\t0.00000\t1.00000\n");
}

}  // namespace
}  // namespace vexora
