/*
 * Pins down the rotation conventions (Euler order, turning direction, product order) along with
 * interpolation, angle measurement and equality. Most results are judged by the angle between two
 * rotations, because a quaternion and its negative turn vectors alike. EXPECT_EQ on quaternions is
 * a different check: it accepts a tiny difference but tells q from -q. Euler results go through
 * helpers that test the range and the values apart, so a wrap at 360 is not mistaken for an error.
 */
#include "vexora/core/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "vexora/core/Mathf.h"
#include "vexora/core/Random.h"

namespace vexora {
namespace {

// q and -q are the same rotation; compare rotations, not components.
::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, float degrees = 1e-3f) {
  // This relies on Angle giving 0 for q and -q, which the angle test below checks. Returning a
  // result instead of asserting lets callers add their own message and choose between EXPECT and
  // ASSERT.
  float angle = Quaternion::Angle(a, b);
  if (angle <= degrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ToString(a) << " and " << ToString(b) << " differ by " << angle << " deg";
}

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << ToString(actual);
  EXPECT_NEAR(actual.y, expected.y, tolerance) << ToString(actual);
  EXPECT_NEAR(actual.z, expected.z, tolerance) << ToString(actual);
}

// Angles compared on the circle, so that 359.9999 and 0 agree.
void ExpectSameAngles(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
  // DeltaAngle is the short way round, so 330 against -30 gives 0 where a plain difference would
  // give 360.
  EXPECT_NEAR(Mathf::DeltaAngle(actual.x, expected.x), 0.0f, tolerance) << ToString(actual);
  EXPECT_NEAR(Mathf::DeltaAngle(actual.y, expected.y), 0.0f, tolerance) << ToString(actual);
  EXPECT_NEAR(Mathf::DeltaAngle(actual.z, expected.z), 0.0f, tolerance) << ToString(actual);
}

// Angles lie in 0 up to but not including 360. Pitch is held to 0..90 or 270..360, a half turn in
// all, since other pitches have an equivalent triple with yaw and roll turned by 180.
void ExpectInCanonicalRange(const Vector3& e) {
  for (float a : {e.x, e.y, e.z}) {
    EXPECT_GE(a, 0.0f) << ToString(e);
    EXPECT_LT(a, 360.0f) << ToString(e);
  }
  EXPECT_TRUE(e.x <= 90.0f || e.x >= 270.0f) << "pitch out of range: " << ToString(e);
}

TEST(Quaternion, EulerAnglesRoundTrip) {
  struct Case {
    Vector3 in;
    Vector3 out;
  };
  // At pitch 90 only yaw minus roll matters: {90, 50, 20} comes back as yaw 30. At -90 it is the
  // sum: {270, 45, 10} gives 55. In both, roll is reported as 0.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{30, 45, 60}, {30, 45, 60}},
      {{-30, -45, -60}, {330, 315, 300}},
      {{10, 370, -5}, {10, 10, 355}},
      {{89, 20, 30}, {89, 20, 30}},
      {{0, -0.00001f, 0}, {0, 0, 0}},  // would round to 360
      // Pitch beyond 90 comes back as the equivalent turned-round triple.
      {{120, 0, 0}, {60, 180, 180}},
      {{180, 0, 0}, {0, 180, 180}},
      // Gimbal lock: roll folds into yaw (about -y when looking down, +y up).
      {{90, 30, 0}, {90, 30, 0}},
      {{90, 0, 30}, {90, 330, 0}},
      {{90, 50, 20}, {90, 30, 0}},
      {{-90, 30, 0}, {270, 30, 0}},
      {{-90, 0, 30}, {270, 30, 0}},
      {{270, 45, 10}, {270, 55, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.in));
    Quaternion q = Quaternion::Euler(c.in);
    Vector3 e = q.eulerAngles();
    ExpectInCanonicalRange(e);
    ExpectSameAngles(e, c.out);
    // The angles may differ from the input, as with pitch 120, but they must rebuild the same
    // rotation.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q));
  }
}

TEST(Quaternion, EulerAnglesRoundTripForRandomRotations) {
  // The fixed seed makes a failure repeat with the same rotations.
  Random::InitState(7);
  for (int i = 0; i < 2000; ++i) {
    Quaternion q = Random::rotation();
    Vector3 e = q.eulerAngles();
    ExpectInCanonicalRange(e);
    // ASSERT stops at the first bad rotation instead of reporting up to 2000. The limit is ten
    // times wider than the default, as the error of the conversion to angles and back adds up.
    ASSERT_TRUE(SameRotation(Quaternion::Euler(e), q, 0.01f)) << ToString(e);
  }
  // Just off the lock, where yaw and roll are badly separated.
  for (float pitch : {89.99f, 89.9999f, 90.0001f, -89.999f, -90.0001f}) {
    // These pitches lie on both sides of 90 and -90. Only the rebuilt rotation is compared,
    // because close to the lock a small rounding error can shift much of the turn between yaw and
    // roll.
    Quaternion q = Quaternion::Euler(pitch, 40.0f, 25.0f);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(q.eulerAngles()), q, 0.01f)) << pitch;
  }
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
  const Vector3 cases[] = {{30, 45, 60}, {-10, 200, 75}, {90, 90, 90}, {0, 0, -45}};
  for (const Vector3& e : cases) {
    // The rightmost factor acts first, so this product rolls about z, then pitches about x, then
    // yaws about y.
    Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up) * Quaternion::AngleAxis(e.x, Vector3::right) *
                          Quaternion::AngleAxis(e.z, Vector3::forward);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), composed)) << ToString(e);
  }
}

TEST(Quaternion, RotatesVectorsTheEngineWay) {
  struct Case {
    Quaternion q;
    Vector3 in;
    Vector3 out;
  };
  // Yaw 90 sends (x, y, z) to (z, y, -x), so {1, 2, 3} becomes {3, 2, -1}. The 120 degree turn
  // about the diagonal moves x onto y, and its axis is not of unit length, so AngleAxis has to
  // normalize it.
  const Case cases[] = {
      {Quaternion::AngleAxis(90, Vector3::up), Vector3::forward, Vector3::right},
      {Quaternion::AngleAxis(90, Vector3::right), Vector3::forward, Vector3::down},  // positive pitch looks down
      {Quaternion::AngleAxis(90, Vector3::forward), Vector3::right, Vector3::up},
      {Quaternion::Euler(0, 90, 0), {1, 2, 3}, {3, 2, -1}},
      {Quaternion::AngleAxis(120, Vector3(1, 1, 1) * 5.0f), Vector3::right, Vector3::up},
      {Quaternion::identity, {1, 2, 3}, {1, 2, 3}},
  };
  for (const Case& c : cases) ExpectNear(c.q * c.in, c.out);
}

TEST(Quaternion, AngleAxisAndBack) {
  float angle = 0;
  Vector3 axis;
  Quaternion::AngleAxis(120, Vector3(2, 2, 2)).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 120.0f, 1e-4f);
  ExpectNear(axis, Vector3(1, 1, 1).normalized());
  Quaternion::AngleAxis(-90, Vector3::up).ToAngleAxis(angle, axis);
  // -90 about up can be read back as 90 about down or as 270 about up. Both describe the same
  // turn, so either is accepted.
  EXPECT_TRUE((std::abs(angle - 90.0f) < 1e-3f && axis == Vector3::down) ||
              (std::abs(angle - 270.0f) < 1e-3f && axis == Vector3::up))
      << angle << " " << ToString(axis);
  // Identity turns about no axis in particular; right is the fixed answer, so callers still get a
  // unit axis.
  Quaternion::identity.ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, 0.0f);
  EXPECT_EQ(axis, Vector3::right);
  // A zero axis cannot be normalized and yields no rotation.
  EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero), Quaternion::identity);
}

TEST(Quaternion, LookRotationOfTheMainDirections) {
  struct Case {
    Vector3 forward;
    Vector3 euler;
  };
  // Looking straight up or down puts forward along the usual up direction, which then says nothing
  // about roll. The expected result is pure pitch: 270 for up, 90 for down.
  const Case cases[] = {
      {Vector3::forward, {0, 0, 0}}, {Vector3::back, {0, 180, 0}}, {Vector3::right, {0, 90, 0}},
      {Vector3::left, {0, 270, 0}},  {Vector3::up, {270, 0, 0}},   {Vector3::down, {90, 0, 0}},
      {{0, 0, 5}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.forward));
    Quaternion q = Quaternion::LookRotation(c.forward);
    EXPECT_TRUE(SameRotation(q, Quaternion::Euler(c.euler)));
    ExpectNear(q * Vector3::forward, c.forward.normalized());
  }
  // A zero vector has no direction to look in, so the result falls back to identity.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);
  // A custom up rolls the rotation; a slanted forward keeps up upright.
  Quaternion rolled = Quaternion::LookRotation(Vector3::forward, Vector3::right);
  ExpectNear(rolled * Vector3::up, Vector3::right);
  Quaternion slanted = Quaternion::LookRotation(Vector3(1, 1, 1));
  ExpectNear(slanted * Vector3::forward, Vector3(1, 1, 1).normalized());
  // A level right axis means no roll, but an upside-down result would have one too; the next check
  // rules that out.
  EXPECT_NEAR((slanted * Vector3::right).y, 0.0f, 1e-6f);
  EXPECT_GT((slanted * Vector3::up).y, 0.0f);
}

TEST(Quaternion, FromToRotationTurnsOneDirectionIntoAnother) {
  struct Case {
    Vector3 from, to;
  };
  // Opposite directions have a zero cross product, so the axis must be picked some other way. Many
  // axes would do, so the test checks the turned vector and the angle, not the axis. The lengths
  // differ in one row because only direction counts.
  const Case cases[] = {
      {Vector3::right, Vector3::up},          {{1, 2, 3}, {-3, 0.5f, 2}},
      {Vector3::forward, Vector3::back},      {Vector3::up, Vector3::down},
      {Vector3::right * 3.0f, Vector3::left}, {{1, 1, 0}, {1, 1, 0}},
  };
  for (const Case& c : cases) {
    Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    ExpectNear(q * c.from.normalized(), c.to.normalized());
    // The turn must be the shortest one: an extra twist about the target direction would still
    // move the vector correctly but make this angle larger.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), Vector3::Angle(c.from, c.to), 1e-3f);
  }
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero, Vector3::up), Quaternion::identity);
}

TEST(Quaternion, SlerpAndLerpInterpolateAlongTheShortArc) {
  const Quaternion a = Quaternion::identity;
  const Quaternion b = Quaternion::Euler(0, 90, 0);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.0f), a));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 1.0f), b));
  // Slerp clamps t to 1 and stops at b, while the unclamped form goes on to twice the turn, 180
  // degrees.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
  EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0)));
  // Lerp is compared at the middle and at a clamped end, where a normalized blend of components
  // agrees with the arc; at other values of t the two may differ slightly.
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 3.0f), b));
  // 270 degrees one way is 90 the other: the shorter way is through 315.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, Quaternion::Euler(0, 270, 0), 0.5f), Quaternion::Euler(0, 315, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, Quaternion::Euler(0, 270, 0), 0.5f), Quaternion::Euler(0, 315, 0)));
  // Half a turn apart: still a valid rotation half-way.
  Quaternion half = Quaternion::Slerp(a, Quaternion::Euler(0, 180, 0), 0.5f);
  // Both ways round are equally short at 180 degrees, so only the distance from the start is
  // fixed, not the direction taken.
  EXPECT_NEAR(Quaternion::Angle(a, half), 90.0f, 1e-3f);
  // q and -q are one rotation: interpolating between them stays put.
  Quaternion q = Quaternion::Euler(10, 20, 30);
  // The dot product of the pair is -1. Blending them without flipping one sign would give q * 0.5
  // - q * 0.5 = 0 at the middle, which is no rotation.
  Quaternion negated{-q.x, -q.y, -q.z, -q.w};
  for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) {
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(q, negated, t), q)) << t;
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(q, negated, t), q)) << t;
  }
}

TEST(Quaternion, AngleIsExactForSmallTurns) {
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 90, 0)), 90.0f, 1e-4f);
  // Crossing zero must count as 20 degrees, not 340.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0)), 20.0f, 1e-3f);
  // w rounds to exactly 1 for this turn; a cosine-based angle would say 0.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::AngleAxis(0.01f, Vector3::up)), 0.01f, 1e-5f);
  Quaternion q = Quaternion::Euler(10, 20, 30);
  EXPECT_EQ(Quaternion::Angle(q, Quaternion{-q.x, -q.y, -q.z, -q.w}), 0.0f);
}

TEST(Quaternion, RotateTowardsStepsByAtMostTheDelta) {
  const Quaternion target = Quaternion::Euler(0, 90, 0);
  // The 90 degree turn is shortened to 30, which leaves 60; checking both angles shows that the
  // step lies on the path to the target.
  Quaternion step = Quaternion::RotateTowards(Quaternion::identity, target, 30.0f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, step), 30.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(step, target), 60.0f, 1e-3f);
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::identity, target, 500.0f), target));
  // No angle is left here, so a step fraction of delta / angle would divide by zero; the target
  // must come back instead.
  EXPECT_EQ(Quaternion::RotateTowards(target, target, 5.0f), target);
}

TEST(Quaternion, EqualityUsesTheSignedDot) {
  Quaternion q = Quaternion::Euler(10, 20, 30);
  EXPECT_EQ(q, q);
  // Half the extra turn is 0.025 degrees, so the dot product is about 1 - 1e-7 and counts as
  // equal. One full degree lowers it by about 4e-5, which no longer does.
  EXPECT_EQ(q, q * Quaternion::AngleAxis(0.05f, Vector3::up));
  EXPECT_NE(q, q * Quaternion::AngleAxis(1.0f, Vector3::up));
  // The outer parentheses are needed: the preprocessor would otherwise split the macro argument at
  // the commas inside the braces.
  EXPECT_NE(q, (Quaternion{-q.x, -q.y, -q.z, -q.w}));  // same rotation, opposite sign
}

TEST(Quaternion, InverseNormalizeAndComposition) {
  Quaternion q = Quaternion::Euler(25, -40, 70);
  EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity));
  ExpectNear(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), Vector3(1, 2, 3));
  // `a * b` applies b first.
  Quaternion yaw = Quaternion::Euler(0, 90, 0);
  Quaternion pitch = Quaternion::Euler(90, 0, 0);
  ExpectNear((yaw * pitch) * Vector3::forward, yaw * (pitch * Vector3::forward));
  // Pitch turns forward to down, and yaw about y leaves down where it is. The other order would
  // end at right.
  ExpectNear((yaw * pitch) * Vector3::forward, Vector3::down);
  // Three times the length is still the same rotation. Normalizing must restore q with its sign,
  // and the inverse must cancel this quaternion without normalizing it first.
  Quaternion scaled{q.x * 3, q.y * 3, q.z * 3, q.w * 3};
  EXPECT_EQ(scaled.normalized(), q);
  EXPECT_TRUE(SameRotation(scaled * Quaternion::Inverse(scaled), Quaternion::identity));
  // Length 0 cannot be divided out, so Normalize sets identity in place.
  Quaternion zero{0, 0, 0, 0};
  zero.Normalize();
  EXPECT_EQ(zero, Quaternion::identity);
  Quaternion accumulated = Quaternion::identity;
  accumulated *= yaw;
  accumulated *= yaw;
  EXPECT_TRUE(SameRotation(accumulated, Quaternion::Euler(0, 180, 0)));
  EXPECT_EQ(Quaternion(), Quaternion::identity);
}

TEST(Quaternion, TextFormHasFiveDecimals) {
  EXPECT_EQ(ToString(Quaternion::identity), "(0.00000, 0.00000, 0.00000, 1.00000)");
  // 0.015625 lies exactly halfway and is expected to round up to 0.01563, which printf-style
  // rounding to even would not give. The tiny negative w must print without a minus sign.
  EXPECT_EQ(ToString(Quaternion(0.5f, -0.25f, 0.015625f, -0.0000001f)), "(0.50000, -0.25000, 0.01563, 0.00000)");
}

}  // namespace
}  // namespace vexora
