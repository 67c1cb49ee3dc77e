/*
 * Checks that random draws repeat for a seed, keep to their ranges and are spread as promised. The
 * generator is shared static state, so the tests that draw from it set a seed first, and each draw
 * moves the ones after it. The edge cases that seeded draws would hardly ever hit are tested on
 * the detail functions, with raw values passed in directly.
 */
#include "vexora/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <vector>

#include "core/detail/RandomDraw.h"

namespace vexora {
namespace {

// The kinds of draw are interleaved, so one that kept state outside the seeded generator would
// show up as a difference. Integers from -100 to 99 convert to float exactly, which lets callers
// compare with ==.
std::vector<float> DrawMixedSequence() {
  std::vector<float> out;
  for (int i = 0; i < 20; ++i) {
    out.push_back(static_cast<float>(Random::Range(-100, 100)));
    out.push_back(Random::Range(-1.0f, 1.0f));
    out.push_back(Random::value());
    out.push_back(Random::insideUnitCircle().x);
    out.push_back(Random::onUnitSphere().z);
    out.push_back(Random::rotation().w);
  }
  return out;
}

TEST(Random, SameSeedGivesTheSameSequence) {
  Random::InitState(1234);
  std::vector<float> first = DrawMixedSequence();
  Random::InitState(1234);
  EXPECT_EQ(DrawMixedSequence(), first);
  Random::InitState(1235);
  EXPECT_NE(DrawMixedSequence(), first);
}

TEST(Random, SequenceIsFixedAcrossCompilersAndLibraries) {
  // Built from raw mt19937 outputs, which the standard fixes; these values
  // must not change with the compiler or the standard library.
  Random::InitState(42);
  std::vector<int> ints;
  for (int i = 0; i < 6; ++i) ints.push_back(Random::Range(0, 1000));
  // The two float checks below continue the same stream after these six draws. An added, removed
  // or reordered draw shifts what follows.
  EXPECT_EQ(ints, (std::vector<int>{542, 67, 876, 414, 26, 335}));
  EXPECT_FLOAT_EQ(Random::value(), 0.598658502f);
  EXPECT_FLOAT_EQ(Random::Range(-5.0f, 5.0f), 0.968501627f);
}

TEST(Random, IntRangeExcludesMax) {
  Random::InitState(5);
  std::set<int> seen;
  for (int i = 0; i < 5000; ++i) {
    int v = Random::Range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
    seen.insert(v);
  }
  // The seven values are -3 to 3; 5000 draws make a missed one practically impossible.
  EXPECT_EQ(seen.size(), 7u);
  // An empty range returns min instead of dividing by a span of 0.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 6), 5);
}

TEST(Random, IntRangeWithMinAboveMaxIncludesMinAndExcludesMax) {
  Random::InitState(6);
  std::set<int> seen;
  // With the bounds reversed the range runs down from 5 and stops before 2, so the first argument
  // is still the included one.
  for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(5, 2));
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
}

TEST(Random, IntRangeSpansTheWholeIntRange) {
  Random::InitState(8);
  bool negative = false;
  bool positive = false;
  for (int i = 0; i < 200; ++i) {
    // The span here is 2^32 - 1, which does not fit in an int and has to be worked out in unsigned
    // or wider arithmetic.
    int v = Random::Range(INT_MIN, INT_MAX);
    ASSERT_NE(v, INT_MAX);
    negative = negative || v < 0;
    positive = positive || v > 0;
    ASSERT_NE(Random::Range(INT_MAX, INT_MIN), INT_MIN);
  }
  EXPECT_TRUE(negative && positive);
}

TEST(Random, FloatRangeIncludesBothEnds) {
  Random::InitState(9);
  for (int i = 0; i < 20000; ++i) {
    float v = Random::Range(-2.5f, 7.25f);
    ASSERT_GE(v, -2.5f);
    ASSERT_LE(v, 7.25f);
    float reversed = Random::Range(3.0f, 1.0f);
    ASSERT_GE(reversed, 1.0f);
    ASSERT_LE(reversed, 3.0f);
    float unit = Random::value();
    ASSERT_GE(unit, 0.0f);
    ASSERT_LE(unit, 1.0f);
  }
  // The extreme raw outputs land exactly on the ends, also where
  // min + (max - min) * 1 would round past max.
  const float pairs[][2] = {
      {0.0f, 1.0f}, {-2.5f, 7.25f}, {-7.95331144f, 0.668970108f}, {-6.03797007f, 5.56778431f}, {3.0f, 1.0f}};
  for (const auto& p : pairs) {
    // Raw 0 gives the first bound and the largest raw value the second, also for the reversed pair
    // 3 to 1. The comparison is exact, since one rounding step past the end would break the
    // promised range.
    EXPECT_EQ(detail::FloatInRange(0u, p[0], p[1]), p[0]) << p[0] << ".." << p[1];
    EXPECT_EQ(detail::FloatInRange(0xFFFFFFFFu, p[0], p[1]), p[1]) << p[0] << ".." << p[1];
  }
}

TEST(Random, UniformBelowRejectsTheBiasedTail) {
  // 2^32 mod 3 == 1: the raw value 0 would favour the result 0 and is drawn
  // again.
  std::vector<std::uint32_t> raw{0u, 5u};
  std::size_t next = 0;
  // at() throws if a third value is asked for, so a loop that rejects too much fails instead of
  // reading past the end.
  auto generator = [&] { return raw.at(next++); };
  // 0 is rejected, then 5 mod 3 = 2; the count of 2 confirms that both values were used.
  EXPECT_EQ(detail::UniformBelow(generator, 3u), 2u);
  EXPECT_EQ(next, 2u);
}

TEST(Random, PointsAndRotationsHaveTheirShapes) {
  Random::InitState(11);
  Vector3 sum;
  for (int i = 0; i < 5000; ++i) {
    // Comparing the squared length with 1 is the same test as comparing the length, without the
    // rounding of a square root.
    ASSERT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f);
    ASSERT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.0f);
    Vector3 on = Random::onUnitSphere();
    ASSERT_NEAR(on.magnitude(), 1.0f, 1e-5f);
    // Evenly spread directions cancel out: the mean of 5000 has a typical length near 1 /
    // sqrt(5000) = 0.014, well under the limit of 0.05.
    sum += on;
    Quaternion q = Random::rotation();
    ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
  }
  // Spread evenly: the mean point is near the centre.
  EXPECT_LT((sum / 5000.0f).magnitude(), 0.05f);
}

}  // namespace
}  // namespace vexora
