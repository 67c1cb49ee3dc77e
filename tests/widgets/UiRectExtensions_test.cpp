/*
 * Checks the helpers that place and size a RectTransform: putting a chosen corner on a point,
 * resizing around the pivot, and setting pivot, anchors, scale and position. The off-centre pivot
 * makes mistakes visible, because left and right, or top and bottom, then lie at different
 * distances from the position.
 */
#include "vexora/widgets/UiRectExtensions.h"

#include <gtest/gtest.h>

#include "vexora/core/GameObject.h"
#include "vexora/ui/RectTransform.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

// A 100 x 60 rectangle with an off-centre pivot inside a 400 x 400 parent.
class UiRectExtensionsTest : public test::EngineFixture {
 protected:
  UiRectExtensionsTest() {
    parent_ = GameObject::Create("panel")->AddComponent<RectTransform>();
    parent_->SetSizeDelta({400, 400});
    rt_ = GameObject::Create("box", parent_)->AddComponent<RectTransform>();
    rt_->SetPivot({0.25f, 0.75f});
    rt_->SetSizeDelta({100, 60});
    // The depth of 3 is there to be kept: helpers that take a Vector2 must leave z alone.
    rt_->SetLocalPosition({5, 5, 3});
  }
  // A corner in the parent's space: 0 left/bottom, 1 right/top.
  Vector2 Corner(int cx, int cy) const {
    Vector3 c[4];  // bottom-left, top-left, top-right, bottom-right
    rt_->GetLocalCorners(c);
    // The corners are relative to the pivot, so the local position is added below. At 100 x 60 the
    // bottom-left corner is (-25, -45), which for a box at (5, 5) gives (-20, -40).
    const Vector3& k = cx == 0 ? (cy == 0 ? c[0] : c[1]) : (cy == 0 ? c[3] : c[2]);
    const Vector3 p = rt_->localPosition();
    return {p.x + k.x, p.y + k.y};
  }
  RectTransform* parent_;
  RectTransform* rt_;
};

TEST_F(UiRectExtensionsTest, CornerPlacementPutsTheNamedCornerOnThePoint) {
  struct Case {
    void (*place)(RectTransform*, Vector2);
    int cx, cy;
  };
  // Pairs each helper with the corner it should place, as arguments for Corner, so one loop covers
  // all four.
  const Case cases[] = {{&UiRectExtensions::SetLeftBottomPosition, 0, 0},
                        {&UiRectExtensions::SetLeftTopPosition, 0, 1},
                        {&UiRectExtensions::SetRightBottomPosition, 1, 0},
                        {&UiRectExtensions::SetRightTopPosition, 1, 1}};
  for (const Case& c : cases) {
    c.place(rt_, {-30, 12});
    EXPECT_EQ(Corner(c.cx, c.cy), Vector2(-30, 12)) << c.cx << c.cy;
    EXPECT_EQ(rt_->localPosition().z, 3);
  }
  UiRectExtensions::SetLeftBottomPosition(rt_, {10, 20});
  EXPECT_EQ(rt_->localPosition(), Vector3(35, 65, 3));  // 10 + 0.25 * 100, 20 + 0.75 * 60
}

TEST_F(UiRectExtensionsTest, SizeChangesHoldThePivotWhateverTheAnchors) {
  for (bool stretched : {false, true}) {
    if (stretched) {
      rt_->SetAnchorMin({0, 0});
      rt_->SetAnchorMax({1, 1});
      // With stretched anchors the size delta is added to the parent's size: 400 - 300 = 100 and
      // 400 - 340 = 60. The second pass therefore starts from the same size, but a helper that
      // wrote the wanted size straight into the delta would fail.
      rt_->SetSizeDelta({-300, -340});  // 100 x 60 again
    }
    // Both passes start from the same position, whatever the anchor changes or the previous pass
    // did to it.
    rt_->SetLocalPosition({5, 5, 3});
    UiRectExtensions::SetSizeDelta(rt_, {150, 90});
    EXPECT_EQ(UiRectExtensions::GetSize(rt_), Vector2(150, 90)) << stretched;
    EXPECT_EQ(rt_->localPosition(), Vector3(5, 5, 3)) << stretched;
    // The pivot stays at (5, 5), so the corner moves out to (-32.5, -62.5).
    EXPECT_EQ(Corner(0, 0), Vector2(5 - 0.25f * 150, 5 - 0.75f * 90)) << stretched;
    UiRectExtensions::SetWidth(rt_, 40);
    UiRectExtensions::SetHeight(rt_, 20);
    EXPECT_EQ(UiRectExtensions::GetWidth(rt_), 40);
    EXPECT_EQ(UiRectExtensions::GetHeight(rt_), 20);
    EXPECT_EQ(rt_->localPosition(), Vector3(5, 5, 3));
  }
}

TEST_F(UiRectExtensionsTest, PivotAnchorsScaleAndLocalPosition) {
  rt_->SetLocalScale({3, 2, 5});
  UiRectExtensions::SetDefaultScale(rt_);
  EXPECT_EQ(rt_->localScale(), Vector3(1, 1, 1));
  // One point goes to the pivot and to both anchors, so the rectangle no longer stretches.
  UiRectExtensions::SetPivotAndAnchors(rt_, {0, 1});
  EXPECT_EQ(rt_->pivot(), Vector2(0, 1));
  EXPECT_EQ(rt_->anchorMin(), Vector2(0, 1));
  EXPECT_EQ(rt_->anchorMax(), Vector2(0, 1));
  UiRectExtensions::SetLocalPosition(rt_, {7, -8});
  EXPECT_EQ(rt_->localPosition(), Vector3(7, -8, 3));
}

}  // namespace
}  // namespace vexora
