#include "vexora/widgets/StaticMoveStick.h"

#include <gtest/gtest.h>

#include <vector>

#include "vexora/core/GameObject.h"
#include "vexora/widgets/MoveStickExtend_.h"
#include "vexora_test/UiFixture.h"

namespace vexora {
namespace {

// The stick: 100 wide (radius 50) at the screen's centre (640, 360), its
// knob a child without an image, so the stick's own image takes the drag.
class StaticMoveStickTest : public test::UiFixture {
 protected:
  StaticMoveStickTest() {
    base = AddRect("stick", canvas(), {0, 0}, {100, 100});
    knob = AddRect("knob", base, {0, 0}, {40, 40}, false);
    stick = base->gameObject()->AddComponent<StaticMoveStick>();
    stick->onBeginDrag = [this] { j.push_back("begin"); };
    stick->onEndDrag = [this] { j.push_back("end"); };
    stick->onDraging = [this](float a) { angles.push_back(a); };
    stick->dragDirection = [this](Vector2 d) { directions.push_back(d); };
    Step();  // Start registers the handlers
  }

  RectTransform* base;
  RectTransform* knob;
  StaticMoveStick* stick;
  std::vector<float> angles;
  std::vector<Vector2> directions;
};

TEST_F(StaticMoveStickTest, TheKnobFollowsTheDragInsideTheRadius) {
  EXPECT_EQ(stick->GetRadius(), 50.0f);
  EXPECT_EQ(stick->center.get(), knob);
  // Up and to the left, 20 px at a time along (-0.6, 0.8), to 100 px.
  Drag({640, 360}, {580, 440}, 5, false);
  EXPECT_EQ(j, (test::Journal{"begin"}));
  EXPECT_TRUE(stick->draging);
  // Clamped to the rim: 50 px along (-0.6, 0.8).
  EXPECT_NEAR(knob->localPosition().x, -30, 1e-3);
  EXPECT_NEAR(knob->localPosition().y, 40, 1e-3);
  ASSERT_FALSE(angles.empty());
  EXPECT_NEAR(angles.back(), 126.8699f, 1e-3);  // acos(-0.6)
  EXPECT_EQ(MoveStickExtend_::AngleSpliter(angles.back()), MoveStickExtend_::leftUp);
  EXPECT_NEAR(directions.back().x, -0.6f, 1e-5);
  EXPECT_NEAR(directions.back().y, 0.8f, 1e-5);
  // The base never moves.
  EXPECT_EQ(base->anchoredPosition(), Vector2(0, 0));

  // The finger stays: the report still runs each frame.
  const std::size_t reports = angles.size();
  input().At(0).touches.push_back({0, {580, 440}});
  Step();
  EXPECT_EQ(angles.size(), reports + 1);

  PointerUp();
  EXPECT_EQ(j, (test::Journal{"begin", "end"}));
  EXPECT_FALSE(stick->draging);
  EXPECT_EQ(knob->localPosition(), Vector3::zero);
  const std::size_t after = angles.size();
  Steps(3);
  EXPECT_EQ(angles.size(), after);
}

TEST_F(StaticMoveStickTest, OnCircleKeepsTheKnobOnTheRim) {
  stick->onCircle = true;
  Drag({640, 360}, {640, 340}, 1, false);  // 20 px down
  EXPECT_NEAR(knob->localPosition().x, 0, 1e-3);
  EXPECT_NEAR(knob->localPosition().y, -50, 1e-3);
  ASSERT_FALSE(angles.empty());
  EXPECT_NEAR(angles.back(), 270, 1e-3);
}

}  // namespace
}  // namespace vexora
