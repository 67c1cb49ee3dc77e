/*
 * Drives the static Input facade from a scripted source and checks what it reports frame by frame
 * for touches, keys and mouse buttons. A test first schedules its script on the fixture's source,
 * then calls Step() once per frame and queries Input after each step. Presses and lifts are edges
 * lasting one frame, so the number of Step() calls before a query decides the answer. The
 * installed source and the mouse-as-touch flag belong to Input rather than to a test, so the
 * fixture resets both.
 */
#include "vexora/input/Input.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "vexora/input/ScriptedInput.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

class InputTest : public test::EngineFixture {
 protected:
  // The default member initializer of input runs before this body, so Install receives a live
  // source.
  InputTest() { Input::Install(input); }
  ~InputTest() override {
    Input::Install(nullptr);
    Input::SetMouseAsTouch(false);
  }
  std::shared_ptr<ScriptedInput> input = std::make_shared<ScriptedInput>();
};

TEST_F(InputTest, ATouchPathBeginsMovesStaysAndEndsOneFrameAfterItsLastPoint) {
  // Each point lasts one frame. The delta is measured from the previous frame, so the second is
  // (15 - 10, 12 - 10) = (5, 2), and the repeated third point gives Stationary. Ended takes a
  // fourth frame at the last position.
  input->TouchPath(3, {{10, 10}, {15, 12}, {15, 12}});
  struct Expect {
    TouchPhase phase;
    Vector2 position, delta;
  };
  const std::vector<Expect> frames = {{TouchPhase::Began, {10, 10}, {0, 0}},
                                      {TouchPhase::Moved, {15, 12}, {5, 2}},
                                      {TouchPhase::Stationary, {15, 12}, {0, 0}},
                                      {TouchPhase::Ended, {15, 12}, {0, 0}}};
  for (std::size_t i = 0; i < frames.size(); ++i) {
    Step();
    // Stops here on a wrong count, since GetTouch(0) would otherwise return a default touch and
    // the checks below would mislead.
    ASSERT_EQ(Input::touchCount(), 1) << i;
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 3);
    EXPECT_EQ(t.phase, frames[i].phase) << i;
    EXPECT_EQ(t.position, frames[i].position) << i;
    EXPECT_EQ(t.deltaPosition, frames[i].delta) << i;
  }
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);  // out of range: a default touch
}

TEST_F(InputTest, TwoFingersKeepTheirOwnIdsAndPhases) {
  input->TouchPath(0, {{0, 0}, {1, 0}, {2, 0}});
  // The last argument delays this finger by one frame: it begins on frame 2 and, having a single
  // point, ends on frame 3, while finger 0 is still on its path.
  input->TouchPath(1, {{50, 50}}, 1);
  Step();
  Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
}

TEST_F(InputTest, AKeyHeldForThreeFramesIsDownOnceHeldThreeTimesAndUpOnce) {
  // Held for 3 frames after 1 idle frame: down on the second step, held through the fourth, up on
  // the fifth.
  input->HoldKey(KeyCode::Escape, 3, 1);
  std::vector<std::vector<bool>> seen;  // down, held, up per frame
  for (int i = 0; i < 6; ++i) {
    Step();
    seen.push_back({Input::GetKeyDown(KeyCode::Escape), Input::GetKey(KeyCode::Escape),
                    Input::GetKeyUp(KeyCode::Escape)});
    EXPECT_FALSE(Input::GetKey(KeyCode::UpArrow));
  }
  const std::vector<std::vector<bool>> expected = {{false, false, false}, {true, true, false},
                                                   {false, true, false},  {false, true, false},
                                                   {false, false, true},  {false, false, false}};
  EXPECT_EQ(seen, expected);
}

TEST_F(InputTest, MouseButtonsHaveEdgesAndThePositionStaysWhereItWasPut) {
  input->MoveMouse({300, 200});
  input->HoldMouseButton(0, 2);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButton(1));
  // A button the script never mentions reads as not pressed.
  EXPECT_FALSE(Input::GetMouseButton(7));
  Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(300, 200, 0));
  EXPECT_EQ(Input::touchCount(), 0);  // not a touch unless asked
}

TEST_F(InputTest, TheLeftButtonIsReportedAsFingerZeroWhenAsked) {
  Input::SetMouseAsTouch(true);
  input->MoveMouse({5, 5});
  input->HoldMouseButton(0, 2);
  // Delayed by one frame, so the press begins at x = 5 and the second frame has a delta of 9 - 5 =
  // 4.
  input->MoveMouse({9, 5}, 1);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Step();
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(4, 0));
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, EveryQueryInAFrameAnswersFromTheOneReadingAtFrameStart) {
  input->HoldKey(KeyCode::A, 1);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));  // asking twice does not consume it
  EXPECT_EQ(input->pending(), 1u);             // the lift frame is still to come
}

}  // namespace
}  // namespace vexora
