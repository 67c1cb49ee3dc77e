/*
 * Checks the easing curves from three sides: their shape against a table of reference values,
 * their exact ends and clamping, and the mapping between curves and names. The last two walk the
 * enum by casting 0 up to kEaseCount - 1, so the enum values must stay contiguous from zero.
 */
#include "vexora/tween/Easing.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace vexora {
namespace {

// Expected values: Robert Penner's equations in their original
// (t, b, c, d) form with b = 0, c = 1, d = 1, computed separately in
// double precision, at t = 0.1, 0.3, 0.5, 0.7, 0.9.
struct Row {
  Ease ease;
  std::array<double, 5> values;
};

// Each Out row mirrors its In row as 1 - In(1 - t), which helps to check an edit: InBack gives
// 0.59117202 at 0.9, so OutBack gives 0.40882798 at 0.1. Back and Elastic leave the range 0 to 1
// on purpose, so results must not be clamped.
const Row kPenner[] = {
    {Ease::Linear, {0.1, 0.3, 0.5, 0.7, 0.9}},
    {Ease::InSine, {0.0123116594, 0.108993476, 0.292893219, 0.5460095, 0.843565535}},
    {Ease::OutSine, {0.156434465, 0.4539905, 0.707106781, 0.891006524, 0.987688341}},
    {Ease::InOutSine, {0.0244717419, 0.206107374, 0.5, 0.793892626, 0.975528258}},
    {Ease::InQuad, {0.01, 0.09, 0.25, 0.49, 0.81}},
    {Ease::OutQuad, {0.19, 0.51, 0.75, 0.91, 0.99}},
    {Ease::InOutQuad, {0.02, 0.18, 0.5, 0.82, 0.98}},
    {Ease::InCubic, {0.001, 0.027, 0.125, 0.343, 0.729}},
    {Ease::OutCubic, {0.271, 0.657, 0.875, 0.973, 0.999}},
    {Ease::InOutCubic, {0.004, 0.108, 0.5, 0.892, 0.996}},
    {Ease::InQuart, {0.0001, 0.0081, 0.0625, 0.2401, 0.6561}},
    {Ease::OutQuart, {0.3439, 0.7599, 0.9375, 0.9919, 0.9999}},
    {Ease::InOutQuart, {0.0008, 0.0648, 0.5, 0.9352, 0.9992}},
    {Ease::InQuint, {1e-05, 0.00243, 0.03125, 0.16807, 0.59049}},
    {Ease::OutQuint, {0.40951, 0.83193, 0.96875, 0.99757, 0.99999}},
    {Ease::InOutQuint, {0.00016, 0.03888, 0.5, 0.96112, 0.99984}},
    {Ease::InExpo, {0.001953125, 0.0078125, 0.03125, 0.125, 0.5}},
    {Ease::OutExpo, {0.5, 0.875, 0.96875, 0.9921875, 0.998046875}},
    {Ease::InOutExpo, {0.001953125, 0.03125, 0.5, 0.96875, 0.998046875}},
    {Ease::InCirc, {0.00501256289, 0.0460607986, 0.133974596, 0.285857157, 0.564110106}},
    {Ease::OutCirc, {0.435889894, 0.714142843, 0.866025404, 0.953939201, 0.994987437}},
    {Ease::InOutCirc, {0.0101020514, 0.1, 0.5, 0.9, 0.989897949}},
    {Ease::InBack, {-0.01431422, -0.08019954, -0.0876975, 0.09286774, 0.59117202}},
    {Ease::OutBack, {0.40882798, 0.90713226, 1.0876975, 1.08019954, 1.01431422}},
    {Ease::InOutBack, {-0.037518552, -0.078833484, 0.5, 1.07883348, 1.03751855}},
    {Ease::InElastic, {0.001953125, -0.00390625, -0.015625, 0.125, -0.25}},
    {Ease::OutElastic, {1.25, 0.875, 1.015625, 1.00390625, 0.998046875}},
    {Ease::InOutElastic, {0.000339156597, 0.0239388888, 0.5, 0.976061111, 0.999660843}},
    {Ease::InBounce, {0.011875, 0.069375, 0.234375, 0.319375, 0.924375}},
    {Ease::OutBounce, {0.075625, 0.680625, 0.765625, 0.930625, 0.988125}},
    {Ease::InOutBounce, {0.03, 0.045, 0.5, 0.955, 0.97}},
};

TEST(Easing, MatchesPennersEquations) {
  constexpr std::array<float, 5> kTimes = {0.1f, 0.3f, 0.5f, 0.7f, 0.9f};
  // A curve added to the enum without a row here stops the test before any value is compared.
  ASSERT_EQ(std::size(kPenner), static_cast<std::size_t>(kEaseCount));
  for (const Row& row : kPenner) {
    for (std::size_t i = 0; i < kTimes.size(); ++i)
      EXPECT_NEAR(Easing::Evaluate(row.ease, kTimes[i]), row.values[i], 2e-6)
          << ToString(row.ease) << " at " << kTimes[i];
  }
}

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOneAndClampsTime) {
  for (int i = 0; i < kEaseCount; ++i) {
    const auto ease = static_cast<Ease>(i);
    // The ends are compared exactly, without a tolerance. The bare exponential formula for InExpo
    // gives 2^-10, about 0.001, at time 0, so the ends can't be left to the formulas.
    EXPECT_EQ(Easing::Evaluate(ease, 0.0f), 0.0f) << ToString(ease);
    EXPECT_EQ(Easing::Evaluate(ease, 1.0f), 1.0f) << ToString(ease);
    EXPECT_EQ(Easing::Evaluate(ease, -0.5f), 0.0f) << ToString(ease);
    EXPECT_EQ(Easing::Evaluate(ease, 1.5f), 1.0f) << ToString(ease);
    // NaN fails every ordered comparison, so a clamp made only of "below 0" and "above 1" would
    // let it through; it has to count as the start.
    EXPECT_EQ(Easing::Evaluate(ease, std::nanf("")), 0.0f) << ToString(ease);
  }
}

TEST(Easing, NamesRoundTripAndUnknownNamesAreAbsent) {
  for (int i = 0; i < kEaseCount; ++i) {
    const auto ease = static_cast<Ease>(i);
    // This also proves the names distinct: if two curves shared one, parsing it could return only
    // one of them and the other would fail.
    EXPECT_EQ(ParseEase(ToString(ease)), ease);
  }
  // The lookup is case-sensitive, and a failed one gives no value rather than a default curve.
  EXPECT_EQ(ParseEase("inoutsine"), std::nullopt);
  EXPECT_EQ(ParseEase(""), std::nullopt);
}

}  // namespace
}  // namespace vexora
