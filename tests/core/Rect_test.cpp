/*
 * Checks a rectangle stored as corner and size: how its setters trade position against size, which
 * points and rectangles count as inside or overlapping, and how it prints. Negative sizes are kept
 * as given, and the queries accept them only when an extra flag is passed.
 */
#include "vexora/core/Rect.h"

#include <gtest/gtest.h>

namespace vexora {
namespace {

TEST(Rect, EdgeSettersKeepTheOppositeEdge) {
  Rect r{1, 2, 10, 20};
  EXPECT_EQ(r.xMax(), 11.0f);
  EXPECT_EQ(r.yMax(), 22.0f);
  // The right edge stays at 11, so the width becomes 11 - 3 = 8. The calls below build on each
  // other, so their order matters.
  r.SetXMin(3);
  EXPECT_EQ(r, Rect(3, 2, 8, 20));
  r.SetXMax(5);
  EXPECT_EQ(r, Rect(3, 2, 2, 20));
  r.SetYMin(12);
  EXPECT_EQ(r, Rect(3, 12, 2, 10));
  r.SetYMax(13);
  EXPECT_EQ(r, Rect(3, 12, 2, 1));
  r.SetMin({0, 0});
  EXPECT_EQ(r, Rect(0, 0, 5, 13));
  r.SetMax({1, 1});
  EXPECT_EQ(r, Rect(0, 0, 1, 1));
}

TEST(Rect, PositionCenterAndSize) {
  Rect r{1, 2, 10, 20};
  EXPECT_EQ(r.position(), Vector2(1, 2));
  EXPECT_EQ(r.size(), Vector2(10, 20));
  EXPECT_EQ(r.center(), Vector2(6, 12));
  EXPECT_EQ(r.min(), Vector2(1, 2));
  EXPECT_EQ(r.max(), Vector2(11, 22));
  // Moving the center or the position keeps the size, unlike the edge setters: (0, 0) minus half
  // of 10 by 20 gives (-5, -10).
  r.SetCenter({0, 0});
  EXPECT_EQ(r, Rect(-5, -10, 10, 20));
  r.SetPosition({1, 1});
  EXPECT_EQ(r, Rect(1, 1, 10, 20));
  r.SetSize({2, 3});
  EXPECT_EQ(r, Rect(1, 1, 2, 3));
  // The last two arguments are edges, not sizes: 4 - 1 = 3 and 8 - 2 = 6.
  EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 8), Rect(1, 2, 3, 6));
  EXPECT_EQ(Rect(Vector2(1, 2), Vector2(3, 4)), Rect(1, 2, 3, 4));
  EXPECT_NE(Rect(0, 0, 1, 1), Rect(0, 0, 1, 1.0000001f));  // exact
}

TEST(Rect, ContainsIsHalfOpen) {
  const Rect r{0, 0, 10, 5};
  struct Case {
    Vector2 point;
    bool inside;
  };
  // The lower edges belong to the rectangle and the upper ones do not, so a point on the shared
  // edge of two neighbours falls in only one of them.
  const Case cases[] = {
      {{5, 2}, true},       {{0, 0}, true},           {{10, 2}, false}, {{5, 5}, false},
      {{-0.01f, 2}, false}, {{9.999f, 4.999f}, true}, {{10, 5}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(r.Contains(c.point), c.inside) << ToString(c.point);
    EXPECT_EQ(r.Contains(Vector3(c.point.x, c.point.y, 99)), c.inside) << ToString(c.point);
  }
  // This covers the same area as r, but its xMin is 10 and its xMax is 0. No x is both at least 10
  // and below 0, so the plain test fails everywhere.
  const Rect inverted{10, 5, -10, -5};
  EXPECT_FALSE(inverted.Contains(Vector2(5, 2)));
  EXPECT_TRUE(inverted.Contains(Vector3(5, 2, 0), true));
}

TEST(Rect, OverlapsNeedsSharedInterior) {
  const Rect r{0, 0, 10, 10};
  struct Case {
    Rect other;
    bool overlaps;
  };
  const Case cases[] = {
      {{5, 5, 10, 10}, true}, {{2, 2, 1, 1}, true},   {{-5, -5, 30, 30}, true},
      {{10, 0, 5, 5}, false}, {{0, 10, 5, 5}, false}, {{20, 20, 1, 1}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(r.Overlaps(c.other), c.overlaps) << ToString(c.other);
    // Swapping the two rectangles must not change the answer.
    EXPECT_EQ(c.other.Overlaps(r), c.overlaps) << ToString(c.other);
  }
  // Normalized, this one covers x 8 to 12 and y 4 to 8, which overlaps r.
  EXPECT_FALSE(r.Overlaps(Rect(12, 8, -4, -4)));
  EXPECT_TRUE(r.Overlaps(Rect(12, 8, -4, -4), true));
}

TEST(Rect, TextForm) {
  EXPECT_EQ(ToString(Rect(0, 0, 1, 1)), "(x:0.00, y:0.00, width:1.00, height:1.00)");
  // 2.125 is exactly halfway and is expected to round up to 2.13.
  EXPECT_EQ(ToString(Rect(-1.5f, 2.125f, 100, 0.004f)), "(x:-1.50, y:2.13, width:100.00, height:0.00)");
}

}  // namespace
}  // namespace vexora
