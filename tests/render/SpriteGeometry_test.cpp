/*
 * Checks the triangle lists that SpriteGeometry builds for filled, sliced, tiled and plain
 * rectangles, with nothing drawn. A test passes one rectangle in position space and one in uv
 * space to a builder, which writes vertices into a vector. Area and Covers then read that vector
 * as three vertices per triangle and measure it, so the filling tests need no fixed triangulation.
 * Slicing, tiling and flipping are also pinned by vertex counts and by uv values at known corners,
 * which does depend on the order of the vertices.
 */
#include "vexora/render/SpriteGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vexora {
namespace {

// Sums half the absolute cross product of two edges per triangle, so the winding does not matter.
// For (0,0), (1,0), (1,1) the cross product is 1 and the area 0.5. Overlapping triangles are
// counted twice, so an overlap shows up as too large an area.
float Area(const std::vector<SpriteVertex>& v) {
  float area = 0;
  for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
    const Vector2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  return area;
}

// Tests p against the three edges of each triangle and accepts either winding. In the triangle
// (0,0), (1,0), (1,1) the point (0.75, 0.25) gives 0.25, 0.25 and 0.5, all on one side; (0.25,
// 0.75) gives 0.75, 0.75 and -0.5, so it is outside.
bool Covers(const std::vector<SpriteVertex>& v, Vector2 p) {
  for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
    const Vector2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
    auto side = [](Vector2 p1, Vector2 p2, Vector2 q) { return (p2.x - p1.x) * (q.y - p1.y) - (q.x - p1.x) * (p2.y - p1.y); };
    const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    // A zero counts as neither sign, so a point exactly on an edge is covered. The probe points in
    // the table must therefore stay clear of the region's border.
    if (!(neg && pos)) return true;
  }
  return false;
}

// One row of the fill table. The area equals the fill amount in every row, because the square
// measures 1 by 1; it cannot tell which part was filled, so the two probe points settle the place
// and direction.
struct FillCase {
  const char* name;
  FillSettings fill;
  float area;  // of the unit square
  Vector2 inside;
  Vector2 outside;
};

// Expected regions worked out by hand on the unit square, y up; "clockwise"
// as seen on screen.
const FillCase kFillCases[] = {
    {"horizontal from the left", {FillMethod::Horizontal, 0, 0.37f, true}, 0.37f, {0.3f, 0.5f}, {0.4f, 0.5f}},
    {"horizontal from the right", {FillMethod::Horizontal, 1, 0.37f, true}, 0.37f, {0.7f, 0.5f}, {0.6f, 0.5f}},
    {"vertical from the top", {FillMethod::Vertical, 1, 0.5f, true}, 0.5f, {0.5f, 0.8f}, {0.5f, 0.3f}},
    {"360 from the bottom, clockwise: lower left", {FillMethod::Radial360, 0, 0.25f, true}, 0.25f, {0.25f, 0.25f},
     {0.75f, 0.25f}},
    {"360 from the bottom, counter-clockwise: lower right", {FillMethod::Radial360, 0, 0.25f, false}, 0.25f,
     {0.75f, 0.25f}, {0.25f, 0.25f}},
    {"360 from the top, clockwise: right half", {FillMethod::Radial360, 2, 0.5f, true}, 0.5f, {0.8f, 0.5f},
     {0.2f, 0.5f}},
    {"360 eighth", {FillMethod::Radial360, 0, 0.125f, true}, 0.125f, {0.4f, 0.1f}, {0.1f, 0.4f}},
    {"360 three quarters", {FillMethod::Radial360, 0, 0.75f, true}, 0.75f, {0.2f, 0.8f}, {0.8f, 0.2f}},
    {"90 at bottom-left, clockwise: above the diagonal", {FillMethod::Radial90, 0, 0.5f, true}, 0.5f,
     {0.2f, 0.8f}, {0.8f, 0.2f}},
    {"90 at bottom-left, counter-clockwise: below it", {FillMethod::Radial90, 0, 0.5f, false}, 0.5f,
     {0.8f, 0.2f}, {0.2f, 0.8f}},
    {"90 at top-right, clockwise", {FillMethod::Radial90, 2, 0.5f, true}, 0.5f, {0.8f, 0.2f}, {0.2f, 0.8f}},
    {"180 at the bottom, clockwise: left half", {FillMethod::Radial180, 0, 0.5f, true}, 0.5f, {0.2f, 0.5f},
     {0.8f, 0.5f}},
    {"180 at the left, clockwise: top half", {FillMethod::Radial180, 1, 0.5f, true}, 0.5f, {0.5f, 0.8f},
     {0.5f, 0.2f}},
    {"full", {FillMethod::Radial360, 0, 1.0f, true}, 1.0f, {0.9f, 0.9f}, {2.0f, 2.0f}},
};

// The eighth turn shows how a row works out: from the middle of the bottom edge clockwise to the
// lower left corner, the wedge is a triangle with legs of 0.5 and 0.5, area 0.125. It holds (0.4,
// 0.1) but not (0.1, 0.4).
TEST(SpriteGeometry, FilledCoversTheExpectedPartOfTheRectangle) {
  for (const FillCase& c : kFillCases) {
    std::vector<SpriteVertex> v;
    SpriteGeometry::Filled(Rect(0, 0, 1, 1), Rect(0, 0, 1, 1), c.fill, v);
    EXPECT_NEAR(Area(v), c.area, 1e-4f) << c.name;
    EXPECT_TRUE(Covers(v, c.inside)) << c.name;
    EXPECT_FALSE(Covers(v, c.outside)) << c.name;
    // On the unit square with the whole texture, uv equals position.
    for (const SpriteVertex& s : v) {
      EXPECT_NEAR(s.uv.x, s.position.x, 1e-5f) << c.name;
      EXPECT_NEAR(s.uv.y, s.position.y, 1e-5f) << c.name;
    }
  }
}

// NaN has its own place in the list because it fails every ordered comparison: a plain "amount <=
// 0" would let it through. The vector must stay empty, so triangles of zero area are not accepted
// either.
TEST(SpriteGeometry, FilledWithNothingOrNonsenseDrawsNothing) {
  for (float amount : {0.0f, -1.0f, std::nanf("")}) {
    std::vector<SpriteVertex> v;
    SpriteGeometry::Filled(Rect(0, 0, 10, 10), Rect(0, 0, 1, 1), {FillMethod::Radial360, 0, amount, true}, v);
    EXPECT_TRUE(v.empty()) << amount;
  }
}

TEST(SpriteGeometry, SlicedKeepsBordersAndShrinksThemInSmallRectangles) {
  std::vector<SpriteVertex> v;
  // 100x50 with 10-unit borders; the texture's border is a quarter of it.
  SpriteGeometry::Sliced(Rect(0, 0, 100, 50), Rect(0, 0, 1, 1), Vector4(10, 10, 10, 10),
                         Vector4(0.25f, 0.25f, 0.25f, 0.25f), true, v);
  // Three columns by three rows, each cell two triangles of three vertices.
  ASSERT_EQ(v.size(), 9u * 6u);
  EXPECT_NEAR(Area(v), 5000.0f, 1e-2f);
  // Returns the uv of the first vertex at p, or (-1, -1) when there is none, a value that no
  // expected uv equals.
  auto uvAt = [&](Vector2 p) {
    for (const SpriteVertex& s : v)
      if (std::fabs(s.position.x - p.x) < 1e-4f && std::fabs(s.position.y - p.y) < 1e-4f) return s.uv;
    return Vector2(-1, -1);
  };
  // The inner corners sit 10 units in from each side, at (10, 10) and (100 - 10, 50 - 10), and
  // must carry the uv borders 0.25 and 1 - 0.25.
  EXPECT_EQ(uvAt({10, 10}), Vector2(0.25f, 0.25f));
  EXPECT_EQ(uvAt({90, 40}), Vector2(0.75f, 0.75f));

  v.clear();
  // 10 wide with 10 + 10 of border: each border becomes 5; no centre.
  SpriteGeometry::Sliced(Rect(0, 0, 10, 50), Rect(0, 0, 1, 1), Vector4(10, 10, 10, 10),
                         Vector4(0.25f, 0.25f, 0.25f, 0.25f), false, v);
  // Only the width is too small, so x shrinks by 10 / 20 while the vertical border stays 10. The
  // left and right columns meet at x = 5 with different u; uvAt takes the first match, so this
  // also relies on the left column coming first.
  EXPECT_EQ(uvAt({5, 10}), Vector2(0.25f, 0.25f));
  EXPECT_NEAR(Area(v), 500.0f - 0.0f, 1e-2f);  // the centre column has no width left
}

TEST(SpriteGeometry, TiledCutsTheLastTilesInsteadOfStretching) {
  std::vector<SpriteVertex> v;
  // The uv rectangle starts at u = 0.5 and is 0.5 wide, so that a tile that ignored the offset
  // would be noticed. A width of 2.5 gives two whole tiles and a half one.
  SpriteGeometry::Tiled(Rect(0, 0, 2.5f, 1), Rect(0.5f, 0, 0.5f, 1), Vector2(1, 1), v);
  ASSERT_EQ(v.size(), 3u * 6u);
  EXPECT_NEAR(Area(v), 2.5f, 1e-5f);
  float max_u_last = 0;
  // Vertices 12 to 17 are the third tile, given six per tile from left to right. Its right edge is
  // at u = 0.5 + 0.5 * 0.5 = 0.75.
  for (std::size_t i = 12; i < 18; ++i) max_u_last = std::max(max_u_last, v[i].uv.x);
  EXPECT_NEAR(max_u_last, 0.75f, 1e-5f);  // half a tile: half of the uv width

  v.clear();
  SpriteGeometry::Tiled(Rect(0, 0, 1e6f, 1e6f), Rect(0, 0, 1, 1), Vector2(1, 1), v);
  // A million by a million unit tiles would be 1e12 quads; the output stops at exactly kMaxTiles.
  EXPECT_EQ(v.size(), static_cast<std::size_t>(SpriteGeometry::kMaxTiles) * 6u);
  v.clear();
  // A tile of zero width could never fill the row, so nothing is produced.
  SpriteGeometry::Tiled(Rect(0, 0, 10, 10), Rect(0, 0, 1, 1), Vector2(0, 1), v);
  EXPECT_TRUE(v.empty());
}

TEST(SpriteGeometry, FlipMirrorsTheUvRectangle) {
  const Rect uv(0.25f, 0.5f, 0.5f, 0.25f);
  std::vector<SpriteVertex> v;
  SpriteGeometry::Simple(Rect(0, 0, 1, 1), SpriteGeometry::Flip(uv, true, true), v);
  // The bottom-left corner now shows the texture's top-right.
  EXPECT_EQ(v[1].position, Vector2(0, 0));
  // The uv rectangle spans 0.25 to 0.75 across and 0.5 to 0.75 up, which puts its top-right at
  // (0.75, 0.75). The position check before this makes sure that vertex 1 really is the
  // bottom-left corner.
  EXPECT_EQ(v[1].uv, Vector2(0.75f, 0.75f));
}

}  // namespace
}  // namespace vexora
