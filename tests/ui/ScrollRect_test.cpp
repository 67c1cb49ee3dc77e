#include "vexora/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "vexora/ui/Button.h"
#include "vexora/ui/Scrollbar.h"
#include "vexora_test/UiFixture.h"

namespace vexora {
namespace {

// A 400 x 400 viewport in the middle of the screen (x 440..840, y 160..560)
// over a content 1000 high hanging from its top, with ten 100-high rows.
class ScrollRectTest : public test::UiFixture {
 protected:
  ScrollRectTest() {
    RectTransform* view = AddRect("view", canvas(), {0, 0}, {400, 400});
    content = AddRect("content", view, {0, 0}, {0, 1000}, false);
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    for (int i = 0; i < 10; ++i) AddRect("row" + std::to_string(i), content, {0, -50.0f - 100.0f * i}, {400, 100});
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->onValueChanged.Add([this](Vector2 p) { positions.push_back(p.y); });
    Step();
  }
  float y() const { return content->anchoredPosition().y; }

  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
  std::vector<float> positions;  // vertical normalised position at each change
};

TEST_F(ScrollRectTest, AClampedDragMovesTheContentWithTheFingerFromWhereTheDragBegan) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  scroll->inertia = false;
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
  // Moves of 25 px: the drag begins at the first (past the 10 px
  // threshold), so the content follows the remaining 75.
  Drag({640, 360}, {640, 460}, 4);
  EXPECT_NEAR(y(), 75, 1e-3f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), (-200.0f + 725.0f) / 600.0f, 1e-4f);
  ASSERT_FALSE(positions.empty());
  EXPECT_NEAR(positions.back(), (-200.0f + 725.0f) / 600.0f, 1e-4f);
  // Past the top it stays at the top.
  Drag({640, 460}, {640, 160}, 4);
  EXPECT_NEAR(y(), 0, 1e-3f);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
}

TEST_F(ScrollRectTest, AnElasticPullPastTheEndGoesBeyondOneAndSpringsBack) {
  scroll->inertia = false;
  Drag({640, 360}, {640, 260}, 4, false);  // pulling the content down past its top
  // A pull of 75 shows as 400 * (1 - 1 / (75 * 0.55 / 400 + 1)).
  const float shown = 400.0f * (1.0f - 1.0f / (75.0f * 0.55f / 400.0f + 1.0f));
  EXPECT_NEAR(y(), -shown, 1e-2f);
  EXPECT_NEAR(scroll->normalizedPosition().y, (600.0f + shown) / 600.0f, 1e-4f);
  EXPECT_GT(positions.back(), 1.0f);
  PointerUp();
  positions.clear();
  Steps(50);  // one second
  EXPECT_NEAR(y(), 0, 0.5f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-3f);
  ASSERT_GT(positions.size(), 3u);
  for (std::size_t i = 1; i < positions.size(); ++i) EXPECT_LE(positions[i], positions[i - 1] + 1e-6f) << i;
}

TEST_F(ScrollRectTest, AFlickKeepsMovingAndSlowsByTheDecelerationRate) {
  scroll->SetVerticalNormalizedPosition(0.5f);
  Step();
  EXPECT_NEAR(y(), 300, 1e-3f);
  Drag({640, 300}, {640, 420}, 4);
  const float released = y();
  const float v0 = scroll->velocity().y;
  ASSERT_GT(v0, 100);
  Step();
  const float v1 = scroll->velocity().y;
  EXPECT_NEAR(v1 / v0, std::pow(0.135f, 0.02f), 1e-4f);
  EXPECT_NEAR(y() - released, v1 * 0.02f, 1e-3f);
  Steps(400);
  EXPECT_EQ(scroll->velocity(), Vector2::zero);
}

TEST_F(ScrollRectTest, APressOnARowButtonThatTurnsIntoADragScrollsInsteadOfClicking) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  Button* row = content->Find("row2")->gameObject()->AddComponent<Button>();
  int clicks = 0;
  row->onClick().AddListener([&] { ++clicks; });
  Drag({640, 310}, {640, 360}, 2);
  EXPECT_EQ(clicks, 0);
  EXPECT_GT(y(), 0);
  Tap(Center(static_cast<RectTransform*>(row->transform())));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollRectTest, TheWheelScrollsBySensitivity) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  scroll->scrollSensitivity = 30;
  input().MoveMouse({640, 360});
  input().At(0).mouseScrollDelta = {0, -2};  // towards the user: further down the list
  Step();
  EXPECT_NEAR(y(), 60, 1e-3f);
}

TEST_F(ScrollRectTest, AScrollbarShowsTheVisibleShareAndDrivesThePosition) {
  RectTransform* bar = AddRect("bar", canvas(), {250, 0}, {20, 400});
  RectTransform* handle = AddRect("handle", bar, {0, 0}, {0, 0});
  handle->SetAnchorMin({0, 0});
  handle->SetAnchorMax({1, 1});
  auto* scrollbar = bar->gameObject()->AddComponent<Scrollbar>();
  scrollbar->handleRect = handle;
  scrollbar->SetDirection(Scrollbar::Direction::BottomToTop);
  scroll->verticalScrollbar = scrollbar;
  Step();
  Step();  // the bar is updated when the view changes; make it change
  scroll->SetVerticalNormalizedPosition(0.25f);
  Step();
  EXPECT_NEAR(scrollbar->size(), 0.4f, 1e-4f);
  EXPECT_NEAR(scrollbar->value(), 0.25f, 1e-4f);
  // The handle covers 0.4 of the bar, starting at 0.25 of the rest.
  EXPECT_NEAR(handle->anchorMin().y, 0.25f * 0.6f, 1e-4f);
  EXPECT_NEAR(handle->anchorMax().y, 0.25f * 0.6f + 0.4f, 1e-4f);

  scrollbar->SetValue(1.0f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
  EXPECT_NEAR(y(), 0, 1e-3f);
}

TEST_F(ScrollRectTest, DraggingTheScrollbarHandleMovesItsValueByTheShareOfTheBar) {
  // A 400-high bar at x 890; the handle is 0.4 of it, so 240 px of travel.
  RectTransform* bar = AddRect("bar", canvas(), {250, 0}, {20, 400});
  RectTransform* handle = AddRect("handle", bar, {0, 0}, {0, 0});
  auto* scrollbar = bar->gameObject()->AddComponent<Scrollbar>();
  scrollbar->handleRect = handle;
  scrollbar->SetDirection(Scrollbar::Direction::BottomToTop);
  scrollbar->SetSize(0.4f);
  scrollbar->SetValueWithoutNotify(0);
  std::vector<float> values;
  scrollbar->onValueChanged.Add([&](float v) { values.push_back(v); });
  // The handle spans y 160..320; grab it at 200 and move up by 120 px.
  Drag({890, 200}, {890, 320}, 3);
  ASSERT_FALSE(values.empty());
  EXPECT_NEAR(scrollbar->value(), 0.5f, 1e-4f);
  EXPECT_NEAR(handle->anchorMin().y, 0.3f, 1e-4f);
}

}  // namespace
}  // namespace vexora
