/*
 * Checks float helpers against exact values, mostly at the edges: halves, signed zero, overflow,
 * NaN, equal bounds and wrapped angles. Table-driven tests print the input on failure, so a broken
 * row can be found. The damping tests instead call the function frame after frame, feeding back
 * the position and the velocity it updates by reference.
 */
#include "vexora/core/Mathf.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <cmath>
#include <limits>

namespace vexora {
namespace {

TEST(Mathf, EpsilonIsTheSmallestDenormal) {
  EXPECT_EQ(Mathf::Epsilon, 1.401298e-45f);
  EXPECT_GT(Mathf::Epsilon, 0.0f);
  // Half of the smallest value cannot be represented and rounds to zero.
  EXPECT_EQ(Mathf::Epsilon / 2.0f, 0.0f);
}

TEST(Mathf, RoundSendsHalvesToTheEvenNeighbour) {
  struct Case {
    float in;
    float rounded;
  };
  // The last two rows defeat adding 0.5 and flooring. 8388609 is 2^23 + 1, where floats are 1
  // apart, so the sum would become 8388610, and 0.49999997 + 0.5 would become 1.
  const Case cases[] = {{0.5f, 0.0f},
                        {1.5f, 2.0f},
                        {2.5f, 2.0f},
                        {3.5f, 4.0f},
                        {-0.5f, -0.0f},
                        {-1.5f, -2.0f},
                        {-2.5f, -2.0f},
                        {2.4999f, 2.0f},
                        {2.5001f, 3.0f},
                        {-2.5001f, -3.0f},
                        {8388609.0f, 8388609.0f},
                        {0.49999997f, 0.0f}};
  for (const Case& c : cases) {
    // Zero and negative zero compare equal, so the sign of a zero result is not checked here.
    EXPECT_EQ(Mathf::Round(c.in), c.rounded) << c.in;
    EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.rounded)) << c.in;
  }
}

TEST(Mathf, RoundIgnoresTheFloatingPointRoundingMode) {
  int saved = std::fegetround();
  std::fesetround(FE_UPWARD);
  // Under these modes a mode-dependent rounding would give 3 for 2.5, -1 for -1.5 and 3 for 3.5.
  float up = Mathf::Round(2.5f);
  int up_int = Mathf::RoundToInt(-1.5f);
  std::fesetround(FE_DOWNWARD);
  float down = Mathf::Round(3.5f);
  // Restored before the checks, so that they and the tests that follow run in the usual mode.
  std::fesetround(saved);
  EXPECT_EQ(up, 2.0f);
  EXPECT_EQ(up_int, -2);
  EXPECT_EQ(down, 4.0f);
}

TEST(Mathf, IntConversionsFloorCeilAndSaturate) {
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
  EXPECT_EQ(Mathf::FloorToInt(2.0f), 2);
  EXPECT_EQ(Mathf::CeilToInt(2.000001f), 3);
  // Out of range would be undefined behaviour in a plain cast.
  EXPECT_EQ(Mathf::RoundToInt(3e9f), INT_MAX);
  // Values beyond the int range stop at its nearest end, and NaN becomes 0.
  EXPECT_EQ(Mathf::FloorToInt(-3e9f), INT_MIN);
  EXPECT_EQ(Mathf::CeilToInt(Mathf::Infinity), INT_MAX);
  EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(Mathf, ApproximatelyScalesWithMagnitude) {
  struct Case {
    float a, b;
    bool equal;
  };
  // The tolerance grows with the values: a gap of 0.00001 counts at 1, while a gap of 0.5 does not
  // at a million. Near zero a tiny absolute allowance remains, which accepts four Epsilons but not
  // 1e-40.
  const Case cases[] = {
      {1.0f, 1.0f + 1e-7f, true},       {1.0f, 1.00001f, false}, {1e6f, 1e6f + 0.5f, true}, {1e6f, 1e6f + 2.0f, false},
      {0.0f, Mathf::Epsilon * 4, true}, {0.0f, 1e-40f, false},   {-1.0f, 1.0f, false},      {0.0f, -0.0f, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.equal) << c.a << " vs " << c.b;
    // Swapping the arguments must not change the answer.
    EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.equal) << c.b << " vs " << c.a;
  }
}

TEST(Mathf, SignTreatsZeroAsPositive) {
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
  EXPECT_EQ(Mathf::Sign(2.0f), 1.0f);
}

TEST(Mathf, ClampLerpAndInverseLerp) {
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_EQ(Mathf::Clamp(-1.5f, -1.0f, 1.0f), -1.0f);
  EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
  EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 1.5f), 20.0f);
  EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, -1.0f), 10.0f);
  EXPECT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, 1.5f), 25.0f);
  EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 12.5f), 0.25f);
  EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
  // With reversed bounds the fraction still runs from the first to the second: (12.5 - 20) / (10 -
  // 20) = 0.75.
  EXPECT_EQ(Mathf::InverseLerp(20.0f, 10.0f, 12.5f), 0.75f);
  // Equal bounds give 0 where a plain division would be 0 / 0.
  EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
}

TEST(Mathf, MoveTowardsStopsAtTheTarget) {
  EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
  // Only 1 is left to go, less than the step of 3, so the result is the target itself.
  EXPECT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
  EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, -2.0f), -2.0f);  // negative delta moves away
}

TEST(Mathf, RepeatAndPingPong) {
  struct Case {
    float t, length, repeat, pingpong;
  };
  // Repeat counts up from the multiple of length below t, so -1 with length 3 gives 2. PingPong
  // runs up and back over twice the length: 4 is one past the turn at 3 and gives 2.
  const Case cases[] = {
      {0.0f, 3.0f, 0.0f, 0.0f}, {1.0f, 3.0f, 1.0f, 1.0f},  {4.0f, 3.0f, 1.0f, 2.0f},
      {7.0f, 3.0f, 1.0f, 1.0f}, {-1.0f, 3.0f, 2.0f, 1.0f}, {6.0f, 3.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, c.length), c.repeat) << c.t;
    EXPECT_FLOAT_EQ(Mathf::PingPong(c.t, c.length), c.pingpong) << c.t;
  }
}

TEST(Mathf, DeltaAngleTakesTheShortWayRound) {
  struct Case {
    float current, target, delta;
  };
  // Results lie above -180 and up to 180, so a half turn is 180 whichever way the target is
  // written. From 10 to 350 the difference of 340 becomes -20.
  const Case cases[] = {
      {10.0f, 350.0f, -20.0f}, {350.0f, 10.0f, 20.0f},  {0.0f, 180.0f, 180.0f},
      {0.0f, 540.0f, 180.0f},  {0.0f, -190.0f, 170.0f}, {1080.0f, 90.0f, 90.0f},
      {-720.0f, 45.0f, 45.0f}, {0.0f, -180.0f, 180.0f}, {90.0f, 90.0f, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.current, c.target), c.delta) << c.current << " -> " << c.target;
  }
}

TEST(Mathf, AngleInterpolationWrapsThroughZero) {
  // The result is not wrapped: 350 plus half of the 20 degree way gives 360, not 0.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(10.0f, 350.0f, 0.5f), 0.0f);
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(10.0f, 350.0f, 3.0f), -10.0f);  // t clamped
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
  // Close enough: the target itself, not 370.
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

TEST(Mathf, SmoothStepEasesInAndOut) {
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
  // The curve is 3t^2 - 2t^3: at 0.25 that is 0.1875 - 0.03125 = 0.15625, times 10.
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 2.0f), 10.0f);
}

TEST(Mathf, SmoothDampArrivesWithoutOvershoot) {
  float current = 0.0f;
  float velocity = 0.0f;
  for (int frame = 0; frame < 300; ++frame) {
    current = Mathf::SmoothDamp(current, 10.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
    // Checked in each frame, since an overshoot that swings back would not show in the final
    // value.
    ASSERT_LE(current, 10.0f) << "frame " << frame;
  }
  EXPECT_NEAR(current, 10.0f, 1e-3f);
  EXPECT_NEAR(velocity, 0.0f, 1e-2f);
}

TEST(Mathf, SmoothDampSpeedApproachesTheLimit) {
  float current = 0.0f;
  float velocity = 0.0f;
  // 200 frames of 0.02 s are 4 s, so at the limit of 4 per second the value can reach about 16.
  // The far target keeps the limit in force, and the last check allows 5% on top.
  for (int frame = 0; frame < 200; ++frame) {
    current = Mathf::SmoothDamp(current, 1000.0f, velocity, 0.5f, 4.0f, 0.02f);
  }
  EXPECT_NEAR(velocity, 4.0f, 0.2f);
  EXPECT_LT(current, 200 * 0.02f * 4.0f * 1.05f);
}

TEST(Mathf, SmoothDampWithZeroDeltaTimeKeepsTheState) {
  // A paused frame: nothing moves, and no division by the zero time step.
  for (float start : {0.0f, 10.0f}) {
    float velocity = 2.0f;
    float result = Mathf::SmoothDamp(start, 10.0f, velocity, 0.3f, Mathf::Infinity, 0.0f);
    EXPECT_EQ(result, start);
    // The velocity must survive the pause, so that the motion goes on as before. The second start
    // value covers a pause exactly at the target.
    EXPECT_EQ(velocity, 2.0f);
  }
}

}  // namespace
}  // namespace vexora
