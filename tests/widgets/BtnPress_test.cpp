/*
 * Holds simulated fingers on a button and checks how BtnPress repeats its callback, when it
 * reports down and up, and what ends a hold. The constructor builds a button at scale 2 and
 * records repetitions as millisecond times in `presses`, while down and up go to the journal `j`.
 * Hold keeps the finger down for one frame, so a longer press is a row of Hold calls. PointerUp
 * ends it with an "up"; a drop or PressOff ends it silently.
 */
#include "vexora/widgets/BtnPress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "vexora/core/GameObject.h"
#include "vexora/ui/EventTrigger.h"
#include "vexora/utils/UtilsExtendEvents.h"
#include "vexora/utils/UtilsExtendTime.h"
#include "vexora/widgets/UtilsExtendPress.h"
#include "vexora_test/UiFixture.h"

namespace vexora {
namespace {

class BtnPressTest : public test::UiFixture {
 protected:
  BtnPressTest() {
    rect = AddRect("plus", canvas(), {0, 0}, {100, 60});
    // A scale other than 1 shows that the punch works from the recorded scale and returns to it
    // instead of to 1.
    rect->SetLocalScale(Vector3(2, 2, 2));
    press = &UtilsExtend::OnPress(*rect, [this] { presses.push_back(UtilsExtend::CurTimeOfMills()); });
    press->OnPreeDown([this] { j.push_back("down"); });
    press->OnPressCancel([this] { j.push_back("up"); });
    Step();
  }

  // Finger 0 held on the button for one frame of `ms` milliseconds.
  void Hold(double ms = 20) {
    // The touch is entered again for every frame of the hold; the id 0 stays the same, so the
    // frames count as one press.
    input().At(0).touches.push_back({0, Center(rect)});
    Step(ms / 1000.0);
  }

  RectTransform* rect;
  BtnPress* press;
  std::vector<std::int64_t> presses;
};

TEST_F(BtnPressTest, AHoldRepeatsAfterMoreThanTheIntervalWithAPunchOfHalfOfIt) {
  EXPECT_EQ(press->gapMills, 100);
  EXPECT_EQ(press->oldScale, Vector3(2, 2, 2));
  Hold();
  EXPECT_EQ(j, (test::Journal{"down"}));
  ASSERT_EQ(presses.size(), 1u) << "the first repetition fires in the first frame of the hold";
  EXPECT_TRUE(press->onpree);

  // The punch (0.1 of the recorded scale, 50 ms) runs from that frame on:
  // 20 and 40 ms into it, then over at 60.
  EXPECT_NE(rect->localScale(), Vector3(2, 2, 2));
  // The punch may move the scale by 0.1 x 2 = 0.2 at most, plus a small rounding margin.
  EXPECT_LE(std::abs(rect->localScale().x - 2), 0.2f + 1e-4f);
  Hold();
  EXPECT_NE(rect->localScale(), Vector3(2, 2, 2));
  Hold();
  EXPECT_EQ(rect->localScale(), Vector3(2, 2, 2));

  // 20 ms frames: exactly 100 ms after a repetition is not yet more than
  // the interval, so they come 120 ms apart.
  for (int i = 0; i < 30; ++i) Hold();
  // With the three frames above, 33 frames have been held. Repetitions fall on frames 1, 7, 13,
  // 19, 25 and 31, which is six and leaves one to spare.
  ASSERT_GE(presses.size(), 5u);
  for (std::size_t i = 1; i < presses.size(); ++i) EXPECT_EQ(presses[i] - presses[i - 1], 120) << i;

  PointerUp();
  EXPECT_EQ(j, (test::Journal{"down", "up"}));
  EXPECT_FALSE(press->onpree);
  const std::size_t n = presses.size();
  Steps(10);
  EXPECT_EQ(presses.size(), n);
}

TEST_F(BtnPressTest, TheIntervalComesFromOnPressStart) {
  // Takes the place of the callback from the constructor; if both ran, neighbouring entries would
  // be 0 ms apart. With 10 ms frames, 40 is not above 45 but 50 is, so repetitions come on frames
  // 1, 6 and 11.
  press->OnPressStart([this] { presses.push_back(UtilsExtend::CurTimeOfMills()); }, 45);
  for (int i = 0; i < 12; ++i) Hold(10);
  ASSERT_GE(presses.size(), 3u);
  for (std::size_t i = 1; i < presses.size(); ++i) EXPECT_EQ(presses[i] - presses[i - 1], 50) << i;
}

TEST_F(BtnPressTest, ADropOntoTheButtonEndsTheHoldWithoutUp) {
  // Another finger drags an item from elsewhere and lets it go over the
  // held button.
  RectTransform* item = AddRect("item", canvas(), {-400, 0}, {80, 80});
  // The empty Drag handler makes the item something that can be dragged, so that letting go over
  // the button counts as a drop.
  UtilsExtend::OnEvent(*item, EventTriggerType::Drag, [](PointerEventData&) {});
  const Vector2 button = Center(rect);
  const Vector2 from = Center(item);
  auto frame = [&](bool dragger, Vector2 at) {
    // Finger 1 is put down in every frame, with or without the dragging finger, so its own release
    // cannot be what ends the hold.
    input().At(0).touches.push_back({1, button});
    if (dragger) input().At(0).touches.push_back({0, at});
    Step();
  };
  frame(true, from);
  ASSERT_TRUE(press->onpree);
  for (int i = 1; i <= 4; ++i) frame(true, Vector2::Lerp(from, button, static_cast<float>(i) / 4));
  frame(false, {});  // finger 0 lifts over the button: the drop
  EXPECT_FALSE(press->onpree);
  EXPECT_EQ(j, (test::Journal{"down"}));
  const std::size_t n = presses.size();
  for (int i = 0; i < 10; ++i) frame(false, {});
  EXPECT_EQ(presses.size(), n) << "finger 1 still rests on the button, but the hold is over";
}

TEST_F(BtnPressTest, PressOffEndsTheHoldWithoutUp) {
  Hold();
  press->PressOff();
  const std::size_t n = presses.size();
  // 200 ms of continued touch is well over the 100 ms interval, so a hold that was still running
  // would have repeated here.
  for (int i = 0; i < 10; ++i) Hold();
  EXPECT_EQ(presses.size(), n);
  EXPECT_EQ(j, (test::Journal{"down"}));
}

TEST_F(BtnPressTest, ResetEventDropsOtherEntriesAndRegistersTheHandlersAgain) {
  UtilsExtend::OnEvent(*rect, EventTriggerType::PointerClick, [this](PointerEventData&) { j.push_back("click"); });
  Hold();
  press->ResetEvent();
  EXPECT_FALSE(press->onpree);
  EventTrigger* trigger = rect->gameObject()->GetComponent<EventTrigger>();
  ASSERT_NE(trigger, nullptr);
  // The click entry added above is no longer among them; the three are what ResetEvent registers
  // itself.
  EXPECT_EQ(trigger->triggers.size(), 3u);
  PointerUp();
  // Clears what was noted before and during the reset, so the journal below shows one fresh press.
  // A handler registered twice would appear there as a doubled entry.
  j.clear();
  Hold();
  PointerUp();
  EXPECT_EQ(j, (test::Journal{"down", "up"}));
}

}  // namespace
}  // namespace vexora
