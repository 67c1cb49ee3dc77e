/*
 * Places rectangles on a 1280 x 720 test canvas and checks that anchors, pivot, size delta,
 * offsets and world position agree with one another. The tests write through one of these views
 * and read back through the others, since they describe the same placement. Later tests resize or
 * replace the parent and expect children to follow without being touched. The last one repeats
 * such moves under an allocation counter.
 */
#include "vexora/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "vexora/core/GameObject.h"
#include "vexora_test/UiFixture.h"
// Replaces the global operator new: included in this file only.
#include "vexora_test/AllocationCounter.h"

namespace vexora {
namespace {

using RectTransformTest = test::UiFixture;

// A rect is measured from its own pivot, so x is minus the pivot's share of the width: a centred
// pivot on a width of 100 gives -50.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

// A 400 x 200 parent with its pivot at the centre; children placed in it.
TEST_F(RectTransformTest, AnchorsPivotAndSizeDeltaPlaceTheRectangleInItsParent) {
  RectTransform* parent = AddRect("parent", canvas(), {0, 0}, {400, 200}, false);
  struct Case {
    Vector2 amin, amax, pivot, pos, size;
    float x, y, w, h;      // expected rect (relative to the pivot)
    float wx, wy;          // expected world bottom-left corner
  };
  // Parent covers x 440..840, y 260..460 on the 1280 x 720 screen.
  const Case cases[] = {
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, -50, -25, 100, 50, 590, 335},
      {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, 0, 0, 100, 50, 450, 280},
      {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {30, 30}, -30, -30, 30, 30, 805, 425},
      // Stretched: the size between the anchors plus sizeDelta.
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, -190, -90, 380, 180, 450, 270},
      {{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 40}, -200, 0, 400, 40, 440, 270},
  };
  // The third case traced: the anchor is the parent's top right corner (840, 460), the position
  // moves the pivot to (835, 455), and as the pivot is the child's own top right corner, the
  // bottom left lies 30 lower on both axes, at (805, 425).
  for (const Case& c : cases) {
    RectTransform* rt = AddRect("child", parent, {0, 0}, {0, 0}, false);
    rt->SetAnchorMin(c.amin);
    rt->SetAnchorMax(c.amax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.size);
    // Set last, so the position is given with the anchors, pivot and size already final.
    rt->SetAnchoredPosition(c.pos);
    SCOPED_TRACE(testing::Message() << "anchors " << c.amin.x << "," << c.amin.y << "-" << c.amax.x << "," << c.amax.y);
    ExpectRect(rt->rect(), c.x, c.y, c.w, c.h);
    // The corners run bottom left, top left, top right, bottom right; the checks below rely on
    // that order.
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, c.wx, 1e-3f);
    EXPECT_NEAR(corners[0].y, c.wy, 1e-3f);
    EXPECT_NEAR(corners[2].x, c.wx + c.w, 1e-3f);
    EXPECT_NEAR(corners[1].y, c.wy + c.h, 1e-3f);
    EXPECT_EQ(rt->anchoredPosition(), c.pos);
  }
}

TEST_F(RectTransformTest, OffsetsMoveOneCornerAndKeepTheOther) {
  RectTransform* parent = AddRect("parent", canvas(), {0, 0}, {400, 200}, false);
  RectTransform* rt = AddRect("child", parent, {0, 0}, {0, 0}, false);
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  rt->SetOffsetMin({10, 20});
  // Moves the top right corner and must leave the bottom left, set just before, where it is.
  rt->SetOffsetMax({-30, -40});
  // Inset 10 left, 20 bottom, 30 right, 40 top from the parent's edges.
  ExpectRect(rt->rect(), -180, -70, 360, 140);
  EXPECT_EQ(rt->offsetMin(), Vector2(10, 20));
  EXPECT_EQ(rt->offsetMax(), Vector2(-30, -40));
  // The size delta is offsetMax - offsetMin: -30 - 10 = -40 and -40 - 20 = -60. With a centred
  // pivot the position is their midpoint, (10 - 30) / 2 = -10 and (20 - 40) / 2 = -10.
  EXPECT_EQ(rt->sizeDelta(), Vector2(-40, -60));
  EXPECT_EQ(rt->anchoredPosition(), Vector2(-10, -10));
}

TEST_F(RectTransformTest, SetSizeWithCurrentAnchorsGivesTheSizeWhateverTheAnchors) {
  RectTransform* parent = AddRect("parent", canvas(), {0, 0}, {400, 200}, false);
  RectTransform* rt = AddRect("child", parent, {12, 0}, {0, 0}, false);
  rt->SetAnchorMin({0.25f, 0});
  rt->SetAnchorMax({0.75f, 1});
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 50);
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 300);
  EXPECT_NEAR(rt->rect().width, 50, 1e-3f);
  EXPECT_NEAR(rt->rect().height, 300, 1e-3f);
  // The anchors span half the parent's width, 200, and its full height, 200. The delta makes up
  // the difference: 50 - 200 = -150 and 300 - 200 = 100.
  EXPECT_EQ(rt->sizeDelta(), Vector2(-150, 100));
  EXPECT_EQ(rt->anchoredPosition(), Vector2(12, 0));
}

TEST_F(RectTransformTest, StretchedChildrenFollowTheirParentsSizeAndPinnedOnesTheirAnchor) {
  RectTransform* parent = AddRect("parent", canvas(), {0, 0}, {400, 200}, false);
  RectTransform* fill = AddRect("fill", parent, {0, 0}, {0, 0}, false);
  fill->SetAnchorMin({0, 0});
  fill->SetAnchorMax({1, 1});
  RectTransform* corner = AddRect("corner", parent, {0, 0}, {20, 20}, false);
  corner->SetAnchorMin({1, 1});
  corner->SetAnchorMax({1, 1});
  corner->SetAnchoredPosition({-10, -10});
  // Anchored to the left half of fill, so a change of the parent has to pass through two levels to
  // reach it.
  RectTransform* grandchild = AddRect("inner", fill, {0, 0}, {0, 0}, false);
  grandchild->SetAnchorMin({0, 0});
  grandchild->SetAnchorMax({0.5f, 1});

  // Nothing but the parent is changed; the layout values of the children stay as set while their
  // rects and world positions move.
  parent->SetSizeDelta({600, 100});
  ExpectRect(fill->rect(), -300, -50, 600, 100);
  EXPECT_EQ(fill->anchoredPosition(), Vector2(0, 0));
  EXPECT_EQ(corner->anchoredPosition(), Vector2(-10, -10));
  EXPECT_NEAR(corner->position().x, 640 + 300 - 10, 1e-3f);
  ExpectRect(grandchild->rect(), -150, -50, 300, 100);
  // The parent's left edge is at 640 - 300 = 340, and the centre of a 300 wide child lies 150
  // further, at 490.
  EXPECT_NEAR(grandchild->position().x, 640 - 300 + 150, 1e-3f);
}

TEST_F(RectTransformTest, SetParentKeepsTheWorldPlacementOrTheLayoutValues) {
  RectTransform* a = AddRect("a", canvas(), {-200, 0}, {200, 200}, false);
  RectTransform* b = AddRect("b", canvas(), {200, 100}, {100, 100}, false);

  RectTransform* kept_world = AddRect("world", a, {10, 10}, {50, 50}, false);
  const Vector3 before = kept_world->position();
  kept_world->SetParent(b, true);
  EXPECT_EQ(kept_world->position(), before);
  // The child sat at (450, 370) in the world and the centre of b is (840, 460), so the position
  // that keeps it there is (-390, -90).
  EXPECT_EQ(kept_world->anchoredPosition(), Vector2(-390, -90));

  RectTransform* kept_layout = AddRect("layout", a, {10, 10}, {50, 50}, false);
  kept_layout->SetParent(b, false);
  EXPECT_EQ(kept_layout->anchoredPosition(), Vector2(10, 10));
  EXPECT_EQ(kept_layout->sizeDelta(), Vector2(50, 50));
  // Keeping the layout values instead lets the child jump to the same place relative to its new
  // parent.
  EXPECT_NEAR(kept_layout->position().x, 640 + 200 + 10, 1e-3f);

  // Through the Transform interface, as generic code calls it.
  RectTransform* generic = AddRect("generic", a, {5, 5}, {50, 50}, false);
  // The call goes through the base type, so it must still reach the rectangle's own handling of
  // the layout values.
  static_cast<Transform*>(generic)->SetParent(b, false);
  EXPECT_EQ(generic->anchoredPosition(), Vector2(5, 5));
}

TEST_F(RectTransformTest, MovingThroughTheTransformMovesTheAnchoredPosition) {
  RectTransform* rt = AddRect("r", canvas(), {0, 0}, {10, 10}, false);
  rt->SetPosition(Vector3(700, 400, 0));
  // Measured from the anchor at the screen's centre: 700 - 640 = 60 and 400 - 360 = 40.
  EXPECT_EQ(rt->anchoredPosition(), Vector2(60, 40));
}

// Scroll views move their content and lists resize their item views every
// frame: once warm, neither allocates, and the children still follow.
TEST_F(RectTransformTest, MovingAndResizingARectangleWithChildrenAllocatesNothingOnceWarm) {
  RectTransform* content = AddRect("content", canvas(), {0, 0}, {400, 1000}, false);
  RectTransform* row = AddRect("row", content, {0, 0}, {0, 100}, false);
  row->SetAnchorMin({0, 1});
  row->SetAnchorMax({1, 1});
  RectTransform* icon = AddRect("icon", row, {10, 0}, {40, 40}, false);
  icon->SetAnchorMin({0, 0});
  icon->SetAnchorMax({0, 1});
  auto move = [&](float y, float height) {
    content->SetAnchoredPosition({0, y});
    row->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
    (void)icon->position();  // the world placement is computed again
  };
  // The first pass may allocate whatever is kept for reuse, so it runs before counting starts.
  move(1, 90);  // warm
  test::AllocationCounter::Reset();
  test::AllocationCounter::Start();
  // The height alternates between 100 and 120, so every pass is a real change that cannot be
  // skipped as equal to the last.
  for (int k = 0; k < 50; ++k) move(static_cast<float>(k), 100.0f + static_cast<float>(k % 2) * 20);
  test::AllocationCounter::Stop();
  EXPECT_EQ(test::AllocationCounter::Count(), 0);
  // The last move: content at 49, row 120 high; the icon's anchors span the
  // row's height, so it keeps its 10 px offset.
  EXPECT_NEAR(row->rect().height, 120, 1e-3f);
  // The anchors give the row's 120 and the size delta of 40 comes on top.
  EXPECT_NEAR(icon->rect().height, 160, 1e-3f);
  EXPECT_NEAR(icon->anchoredPosition().x, 10, 1e-3f);
}

}  // namespace
}  // namespace vexora
