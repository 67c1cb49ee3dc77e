/*
 * Checks that a control shows another object while a pressed pointer is over it, and hides that
 * object when the pointer slides off or is lifted. The pointer is driven through the fixture, and
 * the result is read from the shown object's own active flag.
 */
#include "vexora/widgets/OnHoldEvent.h"

#include <gtest/gtest.h>

#include "vexora/core/GameObject.h"
#include "vexora_test/UiFixture.h"

namespace vexora {
namespace {

class OnHoldEventTest : public test::UiFixture {};

TEST_F(OnHoldEventTest, TheObjectShowsWhileThePointerIsOverTheControl) {
  RectTransform* skill = AddRect("skill", canvas(), {0, 0}, {100, 100});
  GameObject* tip = GameObject::Create("tip");
  tip->SetActive(false);
  // The control is inactive while the component is added and its field set, so it first becomes
  // active with activeObj already in place.
  skill->gameObject()->SetActive(false);
  skill->gameObject()->AddComponent<OnHoldEvent>()->activeObj = tip;
  skill->gameObject()->SetActive(true);

  PointerDown(Center(skill));
  EXPECT_TRUE(tip->activeSelf());
  PointerMove(Center(skill) + Vector2(10, 0));
  EXPECT_TRUE(tip->activeSelf());
  PointerMove({100, 100});  // off the control
  EXPECT_FALSE(tip->activeSelf());
  PointerMove(Center(skill));
  EXPECT_TRUE(tip->activeSelf());
  PointerUp();  // a lifted finger leaves everything
  EXPECT_FALSE(tip->activeSelf());
}

// activeObj stays null here; a tap must pass without an error in the log.
TEST_F(OnHoldEventTest, WithoutAnObjectThePointerChangesNothing) {
  RectTransform* skill = AddRect("skill", canvas(), {0, 0}, {100, 100});
  skill->gameObject()->AddComponent<OnHoldEvent>();
  Tap(Center(skill));
  EXPECT_TRUE(log_.Lines(LogLevel::Error).empty());
}

}  // namespace
}  // namespace vexora
