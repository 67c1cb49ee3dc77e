/*
 * Checks the arithmetic, geometry, rounding, hashing and text forms of the vector types, and the
 * text forms of the quaternion, colour, rectangle and matrix types. Expected values are worked out
 * by hand and compared either through the types' own equality, which has a tolerance for the float
 * vectors, or per component through a helper. Edge cases such as zero vectors, overflow, opposite
 * directions and ties in rounding are mixed in with the plain ones. The last tests swap the
 * process locale and restore it, so that the text forms are shown not to depend on it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <limits>
#include <locale>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "vexora/core/Color.h"
#include "vexora/core/Matrix4x4.h"
#include "vexora/core/Quaternion.h"
#include "vexora/core/Rect.h"
#include "vexora/core/Vector2.h"
#include "vexora/core/Vector2Int.h"
#include "vexora/core/Vector3.h"
#include "vexora/core/Vector3Int.h"
#include "vexora/core/Vector4.h"

namespace vexora {
namespace {

// Compares per component, so the tolerance can be chosen, and prints the whole actual vector when
// one component is off.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << ToString(actual);
  EXPECT_NEAR(actual.y, expected.y, tolerance) << ToString(actual);
  EXPECT_NEAR(actual.z, expected.z, tolerance) << ToString(actual);
}

TEST(Vector, EqualityHoldsWithinOneHundredThousandth) {
  struct Case {
    Vector3 offset;
    bool equal;
  };
  const Case cases[] = {
      {{0.0f, 0.0f, 0.0f}, true},
      {{0.9e-5f, 0.0f, 0.0f}, true},
      {{0.0f, -0.9e-5f, 0.0f}, true},
      {{1.1e-5f, 0.0f, 0.0f}, false},
      {{0.0f, 0.0f, 1.1e-5f}, false},
      // Each component is within 1e-5, the distance is not.
      {{0.8e-5f, 0.8e-5f, 0.0f}, false},
  };
  // Equality goes by the distance between the points. Offsets of 0.8e-5 on two axes give a
  // distance of about 1.13e-5, which is over the limit. The other cases keep about 0.1e-5 away
  // from the limit, which is more than the rounding error of a float near 3.
  const Vector3 base{1.0f, 2.0f, 3.0f};
  for (const Case& c : cases) {
    EXPECT_EQ(base == base + c.offset, c.equal) << ToString(c.offset);
    EXPECT_EQ(base != base + c.offset, !c.equal) << ToString(c.offset);
    Vector2 base2 = base;
    Vector2 offset2{c.offset.x, c.offset.y};
    // A Vector2 has no z, so a case that differs only in z would wrongly be expected to be unequal
    // here.
    if (c.offset.z == 0.0f) {
      EXPECT_EQ(base2 == base2 + offset2, c.equal) << ToString(c.offset);
    }
    Vector4 base4{1.0f, 2.0f, 3.0f, 4.0f};
    // Converting the offset gives w = 0, so the fourth component stays equal and does not affect
    // the result.
    EXPECT_EQ(base4 == base4 + Vector4(c.offset), c.equal) << ToString(c.offset);
  }
}

TEST(Vector, NormalizedGivesZeroForTinyVectorsAndUnitOtherwise) {
  struct Case {
    Vector3 in;
    Vector3 out;
  };
  // Vectors shorter than about 1e-5 count as having no direction and give zero, so 0.9e-5 vanishes
  // and 1.1e-5 becomes a unit vector. For the large case, 3e20 squared is 9e40, beyond the largest
  // float of about 3.4e38, so the length cannot be computed in plain float arithmetic.
  const Case cases[] = {
      {{0.9e-5f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
      {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
      {{1.1e-5f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
      {{3.0f, 0.0f, 4.0f}, {0.6f, 0.0f, 0.8f}},
      // Squaring these components overflows a float.
      {{3e20f, 4e20f, 0.0f}, {0.6f, 0.8f, 0.0f}},
  };
  for (const Case& c : cases) {
    ExpectNear(c.in.normalized(), c.out);
    Vector3 v = c.in;
    v.Normalize();
    ExpectNear(v, c.out);
    Vector4 v4 = Vector4(c.in).normalized();
    ExpectNear(Vector3(v4), c.out);
    EXPECT_EQ(v4.w, 0.0f);
    // The two-dimensional result matches only if z adds nothing to the length.
    if (c.in.z == 0.0f) {
      Vector2 v2 = Vector2(c.in).normalized();
      EXPECT_NEAR(v2.x, c.out.x, 1e-6f);
      EXPECT_NEAR(v2.y, c.out.y, 1e-6f);
    }
  }
  EXPECT_FLOAT_EQ(Vector3(3e20f, 4e20f, 0.0f).magnitude(), 5e20f);
}

TEST(Vector, ConvertsBetweenTwoAndThreeDimensions) {
  // Initialising with an equals sign compiles only if the conversion is implicit, so these lines
  // check that as well as the values. The step from four to three components uses the constructor
  // form, which does not need this.
  Vector2 flat = Vector3{1.0f, 2.0f, 3.0f};
  EXPECT_EQ(flat.x, 1.0f);
  EXPECT_EQ(flat.y, 2.0f);
  Vector3 raised = Vector2{4.0f, 5.0f};
  EXPECT_EQ(raised.z, 0.0f);
  Vector3 from4(Vector4{1.0f, 2.0f, 3.0f, 4.0f});
  EXPECT_EQ(from4.z, 3.0f);
  Vector4 from3 = Vector3{1.0f, 2.0f, 3.0f};
  EXPECT_EQ(from3.w, 0.0f);
  Vector2 fromInt = Vector2Int{3, -4};
  EXPECT_EQ(fromInt.y, -4.0f);
  Vector3 fromInt3 = Vector3Int{1, 2, 3};
  EXPECT_EQ(fromInt3.z, 3.0f);
}

TEST(Vector, ArithmeticIsComponentWise) {
  Vector3 a{1.0f, 2.0f, 3.0f};
  Vector3 b{4.0f, -5.0f, 6.0f};
  EXPECT_EQ(a + b, Vector3(5.0f, -3.0f, 9.0f));
  EXPECT_EQ(a - b, Vector3(-3.0f, 7.0f, -3.0f));
  EXPECT_EQ(a * b, Vector3(4.0f, -10.0f, 18.0f));
  // The factor may stand on either side.
  EXPECT_EQ(2.0f * a, a * 2.0f);
  EXPECT_EQ(a / 2.0f, Vector3(0.5f, 1.0f, 1.5f));
  EXPECT_EQ(-a, Vector3(-1.0f, -2.0f, -3.0f));
  a += b;
  a *= 2.0f;
  // The sum is (5, -3, 9), then doubled.
  EXPECT_EQ(a, Vector3(10.0f, -6.0f, 18.0f));
  EXPECT_EQ(a[0], 10.0f);
  // Indexing returns a reference, so it can be written through.
  a[2] = 1.0f;
  EXPECT_EQ(a.z, 1.0f);
  EXPECT_EQ(Vector2(1.0f, 2.0f) * Vector2(3.0f, 4.0f), Vector2(3.0f, 8.0f));
  EXPECT_EQ(Vector3::Scale(b, Vector3::one * 2.0f), b * 2.0f);
}

TEST(Vector, CrossFollowsTheLeftHandedAxes) {
  // Right cross up gives forward, and swapping the two operands turns the result round, as the
  // third line shows.
  EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
  EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
  EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::right), Vector3::back);
  EXPECT_EQ(Vector3::Dot(Vector3(1, 2, 3), Vector3(4, 5, 6)), 32.0f);
}

TEST(Vector, AnglesAreUnsignedOrSignedByTheTurn) {
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::right, Vector3::up), 90.0f);
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3(1, 1, 0), Vector3(-1, -1, 0)), 180.0f);
  // A zero vector has no direction; the angle is defined as 0 and not NaN.
  EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::up), 0.0f);
  // (Nearly) parallel vectors: the cosine may round past 1, which must not
  // give NaN.
  EXPECT_NEAR(Vector3::Angle(Vector3(0.1f, 0.2f, 0.3f), Vector3(0.3f, 0.6f, 0.9f)), 0.0f, 1e-3f);
  EXPECT_NEAR(Vector2::Angle(Vector2(0.1f, 0.7f), Vector2(0.1f, 0.7f) * 3.0f), 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(Vector2::Angle(Vector2::up, Vector2(1, 1)), 45.0f);
  // In two dimensions a turn from x towards y is positive and the opposite turn is negative.
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f);
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.0f);
  // The sign agrees with the rotation that AngleAxis makes about the axis.
  float turn = Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up);
  EXPECT_FLOAT_EQ(turn, 90.0f);
  // Turning forward by the returned angle about the same axis must land on the second vector,
  // which ties the sign to the rotation code.
  ExpectNear(Quaternion::AngleAxis(turn, Vector3::up) * Vector3::forward, Vector3::right);
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::right, Vector3::forward, Vector3::up), -90.0f);
}

TEST(Vector, ProjectionsReflectionAndClamping) {
  // The axis need not have unit length: the dot product 6 over the squared length 4, times 2,
  // gives 3. A zero axis gives zero, and the plane normal of length 3 below gives the same result
  // as a unit one.
  ExpectNear(Vector3::Project(Vector3(3, 4, 5), Vector3(2, 0, 0)), Vector3(3, 0, 0));
  ExpectNear(Vector3::Project(Vector3(3, 4, 5), Vector3::zero), Vector3::zero);
  ExpectNear(Vector3::ProjectOnPlane(Vector3(3, 4, 5), Vector3::up * 3.0f), Vector3(3, 0, 5));
  // The part along the normal changes sign and the rest stays, so (1, -1, 0) becomes (1, 1, 0).
  ExpectNear(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up), Vector3(1, 1, 0));
  EXPECT_EQ(Vector2::Reflect(Vector2(1, -1), Vector2::up), Vector2(1, 1));
  EXPECT_EQ(Vector2::Perpendicular(Vector2(1, 0)), Vector2(0, 1));
  // The length is 5, so the limit of 2.5 halves each component. A limit above the length changes
  // nothing.
  ExpectNear(Vector3::ClampMagnitude(Vector3(3, 4, 0), 2.5f), Vector3(1.5f, 2.0f, 0.0f));
  ExpectNear(Vector3::ClampMagnitude(Vector3(3, 4, 0), 10.0f), Vector3(3, 4, 0));
  EXPECT_EQ(Vector2::ClampMagnitude(Vector2(30, 40), 5.0f), Vector2(3, 4));
  EXPECT_EQ(Vector3::Min(Vector3(1, 5, 3), Vector3(4, 2, 6)), Vector3(1, 2, 3));
  EXPECT_EQ(Vector2::Max(Vector2(1, 5), Vector2(4, 2)), Vector2(4, 5));
  EXPECT_FLOAT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5.0f);
}

TEST(Vector, InterpolationAndMovement) {
  Vector3 a{0, 0, 0};
  Vector3 b{10, 20, 30};
  EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), Vector3(5, 10, 15));
  // Lerp clamps the factor to the range from 0 to 1, so 2 gives the end point and -1 the start.
  // The unclamped form goes past the end.
  EXPECT_EQ(Vector3::Lerp(a, b, 2.0f), b);
  EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2.0f), b * 2.0f);
  EXPECT_EQ(Vector2::Lerp(Vector2(0, 0), Vector2(2, 4), -1.0f), Vector2(0, 0));
  // The distance is 5, so a step of 2.5 goes half way. A step longer than the distance stops on
  // the target and does not overshoot.
  ExpectNear(Vector3::MoveTowards(a, Vector3(3, 0, 4), 2.5f), Vector3(1.5f, 0.0f, 2.0f));
  EXPECT_EQ(Vector3::MoveTowards(a, Vector3(3, 0, 4), 6.0f), Vector3(3, 0, 4));
  EXPECT_EQ(Vector2::MoveTowards(Vector2(0, 0), Vector2(0, 4), 1.0f), Vector2(0, 1));
}

TEST(Vector, SlerpFollowsTheArcAndBlendsLength) {
  // Direction and length are blended separately: half way between the axes is 45 degrees, and half
  // way between lengths 2 and 4 is 3.
  Vector3 half = Vector3::Slerp(Vector3::right * 2.0f, Vector3::forward * 4.0f, 0.5f);
  ExpectNear(half, Vector3(0.70710678f, 0.0f, 0.70710678f) * 3.0f);
  ExpectNear(Vector3::Slerp(Vector3::right, Vector3::forward, 0.0f), Vector3::right);
  ExpectNear(Vector3::Slerp(Vector3::right, Vector3::forward, 7.0f), Vector3::forward);
  // Opposite directions: a half-way point perpendicular to both, no NaN.
  Vector3 opposite = Vector3::Slerp(Vector3::right, Vector3::left, 0.5f);
  EXPECT_NEAR(opposite.magnitude(), 1.0f, 1e-5f);
  EXPECT_NEAR(Vector3::Dot(opposite, Vector3::right), 0.0f, 1e-5f);
  // The third argument limits the turn in radians and the fourth limits the change in length. A
  // limit of 45 degrees stops half way through the right angle, and the length grows from 1 by 0.5
  // although the target has length 2.
  ExpectNear(Vector3::RotateTowards(Vector3::forward, Vector3::right * 2.0f, Mathf::PI / 4, 0.5f),
             Vector3(0.70710678f, 0.0f, 0.70710678f) * 1.5f);
  ExpectNear(Vector3::RotateTowards(Vector3::forward, Vector3::right, Mathf::PI, 0.0f), Vector3::right);
}

TEST(Vector, SmoothDampReachesTheTargetWithoutPassingIt) {
  Vector3 current{0, 0, 0};
  Vector3 target{3, -4, 12};
  Vector3 velocity;
  // 240 frames of 1/60 s make 4 s, sixteen times the smoothing time, which is enough to arrive
  // within the tolerance of the equality check. The velocity is carried from call to call through
  // the reference and must not be reset in the loop.
  for (int frame = 0; frame < 240; ++frame) {
    current = Vector3::SmoothDamp(current, target, velocity, 0.25f, Mathf::Infinity, 1.0f / 60.0f);
    // The start is the origin, so the remaining way points along the target as long as it has not
    // been passed. A negative product means an overshoot; the small margin allows for rounding.
    ASSERT_GE(Vector3::Dot(target - current, target), -1e-4f) << "passed the target at frame " << frame;
  }
  EXPECT_EQ(current, target);
  Vector2 velocity2;
  // With a time step of zero the position must stay as it is, with no division by zero turning it
  // into NaN.
  Vector2 paused = Vector2::SmoothDamp(Vector2(1, 1), Vector2(5, 5), velocity2, 0.25f, Mathf::Infinity, 0.0f);
  EXPECT_EQ(paused, Vector2(1, 1));
}

TEST(VectorInt, ArithmeticMagnitudeAndRounding) {
  Vector2Int a{3, 4};
  EXPECT_EQ(a.sqrMagnitude(), 25);
  EXPECT_FLOAT_EQ(a.magnitude(), 5.0f);
  EXPECT_EQ(a + Vector2Int::one, Vector2Int(4, 5));
  EXPECT_EQ(a - Vector2Int::right, Vector2Int(2, 4));
  EXPECT_EQ(a * 2, Vector2Int(6, 8));
  EXPECT_EQ(a * Vector2Int(2, -1), Vector2Int(6, -4));
  EXPECT_NE(a, Vector2Int(4, 3));
  EXPECT_FLOAT_EQ(Vector2Int::Distance(Vector2Int(1, 1), Vector2Int(4, 5)), 5.0f);
  EXPECT_EQ(Vector2Int::Min(Vector2Int(1, 5), Vector2Int(3, 2)), Vector2Int(1, 2));
  EXPECT_EQ(Vector2Int::Max(Vector2Int(1, 5), Vector2Int(3, 2)), Vector2Int(3, 5));
  // Floor goes down for negative values too, so -0.5 gives -1, where a cast to int would give 0.
  EXPECT_EQ(Vector2Int::FloorToInt(Vector2(-0.5f, 1.5f)), Vector2Int(-1, 1));
  // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 0.5 gives 0.
  EXPECT_EQ(Vector2Int::RoundToInt(Vector2(2.5f, -2.5f)), Vector2Int(2, -2));
  EXPECT_EQ(Vector2Int::RoundToInt(Vector2(3.5f, 0.5f)), Vector2Int(4, 0));
  EXPECT_EQ(Vector2Int::CeilToInt(Vector2(-0.5f, 1.2f)), Vector2Int(0, 2));
  // 5e9 does not fit an int and is held at the largest int, since converting it directly is
  // undefined in C++.
  EXPECT_EQ(Vector3Int::RoundToInt(Vector3(1.5f, -1.5f, 5e9f)), Vector3Int(2, -2, INT_MAX));
  EXPECT_EQ(Vector3Int::FloorToInt(Vector3(-0.1f, 0.9f, 2.0f)), Vector3Int(-1, 0, 2));
  EXPECT_EQ(Vector3Int(1, 2, 3).sqrMagnitude(), 14);
  // Dropping z loses information and is written as a cast here; the way back fills z with 0.
  EXPECT_EQ(static_cast<Vector2Int>(Vector3Int(7, 8, 9)), Vector2Int(7, 8));
  EXPECT_EQ(Vector3Int(Vector2Int(7, 8)), Vector3Int(7, 8, 0));
}

// A weak hash (x ^ y, x + y) piles a grid's cells into a few buckets.
template <typename Key, typename MakeKey>
void ExpectGridSpreadsOverBuckets(MakeKey make) {
  // The grid crosses zero, so negative coordinates and mixed signs are hashed too.
  std::unordered_set<Key> cells;
  for (int x = -50; x < 50; ++x) {
    for (int y = -50; y < 50; ++y) cells.insert(make(x, y));
  }
  ASSERT_EQ(cells.size(), 10000u);
  std::size_t largest = 0;
  for (std::size_t b = 0; b < cells.bucket_count(); ++b) largest = std::max(largest, cells.bucket_size(b));
  // A hash of x + y has only 199 different values on this grid, and 100 cells share the sum -1, so
  // it would fail this limit clearly.
  EXPECT_LE(largest, 8u);
  // Looks cells up with freshly made keys, so equal values must also hash equally.
  for (int x = -50; x < 50; ++x) ASSERT_EQ(cells.count(make(x, x)), 1u);
}

TEST(VectorInt, HashesKeyMapsAndSpreadGrids) {
  ExpectGridSpreadsOverBuckets<Vector2Int>([](int x, int y) { return Vector2Int(x, y); });
  // The third component is derived from the other two, so the cells still lie on a plane and there
  // are 10000 of them.
  ExpectGridSpreadsOverBuckets<Vector3Int>([](int x, int y) { return Vector3Int(x, y, x - y); });
  // Swapped components must differ in hash, which a symmetric mix such as a plain sum would not
  // achieve.
  EXPECT_NE(std::hash<Vector2Int>{}(Vector2Int(1, 2)), std::hash<Vector2Int>{}(Vector2Int(2, 1)));
  EXPECT_NE(std::hash<Vector3Int>{}(Vector3Int(1, 2, 3)), std::hash<Vector3Int>{}(Vector3Int(3, 2, 1)));
  std::unordered_map<Vector2Int, int> tiles{{{0, 0}, 1}, {{-1, 2}, 2}};
  EXPECT_EQ(tiles.at(Vector2Int(-1, 2)), 2);
}

TEST(Vector, TextFormsHaveTwoDecimals) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // Rounding works on the shortest decimal form of the float, not on its exact binary value. The
  // float nearest to 1.005 lies slightly below it, yet the text is 1.01. In the same way 1e20f is
  // written with zeros throughout, although the stored value is slightly larger.
  const Case cases[] = {
      {ToString(Vector2(1, 2)), "(1.00, 2.00)"},
      {ToString(Vector3(1, 2, 3)), "(1.00, 2.00, 3.00)"},
      {ToString(Vector4(1, -2, 3.5f, 0)), "(1.00, -2.00, 3.50, 0.00)"},
      {ToString(Vector2Int(1, -2)), "(1, -2)"},
      {ToString(Vector3Int(INT_MIN, 0, INT_MAX)), "(-2147483648, 0, 2147483647)"},
      // Rounded as written: halves away from zero.
      {ToString(Vector3(0.125f, 1.005f, -2.675f)), "(0.13, 1.01, -2.68)"},
      // No "-0.00"; carries ripple into the integer part.
      {ToString(Vector3(-0.001f, -0.0f, 9.999f)), "(0.00, 0.00, 10.00)"},
      {ToString(Vector2(1e20f, -123456.78f)), "(100000000000000000000.00, -123456.78)"},
      {ToString(Vector3(std::numeric_limits<float>::quiet_NaN(), Mathf::Infinity, Mathf::NegativeInfinity)),
       "(NaN, Infinity, -Infinity)"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

// Writes ',' as the decimal separator, as many European locales do.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // Asks for groups of three digits, so that a leak of this locale would show in 1234.5 as well.
  std::string do_grouping() const override { return "\3"; }
};

// Shared by both locale tests. It calls one text form of each type listed, since each could format
// its numbers in its own way.
void ExpectPointSeparatedTextForms() {
  EXPECT_EQ(ToString(Vector2(1.5f, 2)), "(1.50, 2.00)");
  EXPECT_EQ(ToString(Vector3(1234.5f, 0, 0)), "(1234.50, 0.00, 0.00)");
  EXPECT_EQ(ToString(Quaternion::identity), "(0.00000, 0.00000, 0.00000, 1.00000)");
  EXPECT_EQ(ToString(Color(0.5f, 0, 0, 1)), "RGBA(0.500, 0.000, 0.000, 1.000)");
  EXPECT_EQ(ToString(Rect(0.5f, 0, 1, 1)), "(x:0.50, y:0.00, width:1.00, height:1.00)");
  // Only the first element is compared, which is enough to show the separator.
  EXPECT_EQ(ToString(Matrix4x4::identity).substr(0, 8), "1.00000\t");
}

TEST(Vector, TextFormsIgnoreTheGlobalCppLocale) {
  // The locale owns the facet and deletes it with its last user.
  std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  ExpectPointSeparatedTextForms();
  std::locale::global(saved);
}

TEST(Vector, TextFormsIgnoreTheProcessNumericLocale) {
  // Copied at once, as the returned pointer may not stay valid after the setlocale calls below.
  std::string saved = std::setlocale(LC_ALL, nullptr);
  const char* german = nullptr;
  // Which locales are installed differs between machines, so several names are tried and the first
  // accepted one stays active for the checks.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
    if (std::setlocale(LC_ALL, name) != nullptr) {
      german = name;
      break;
    }
  }
  if (german == nullptr) GTEST_SKIP() << "no locale with a decimal comma is installed";
  // The checks inside do not return on failure, so the locale is restored on the next line even
  // when one of them fails.
  ExpectPointSeparatedTextForms();
  std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace vexora
