/*
 * Drives three toggles that share a group and checks that at most one of them is on, by tapping,
 * by setters and by leaving the group. Each toggle writes its changes to a journal, so the tests
 * can compare both what changed and in which order. The first toggle starts on.
 */
#include "vexora/ui/Toggle.h"

#include <gtest/gtest.h>

#include <vector>

#include "vexora/ui/CanvasRenderer.h"
#include "vexora/ui/ToggleGroup.h"
#include "vexora_test/UiFixture.h"

namespace vexora {
namespace {

class ToggleTest : public test::UiFixture {
 protected:
  // Three toggles side by side in one group; each notes its changes.
  ToggleTest() {
    group = GameObject::Create("group")->AddComponent<ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
      RectTransform* rt = AddRect("t" + std::to_string(i), canvas(), {-200.0f + 200.0f * i, 0}, {100, 100});
      Toggle* t = rt->gameObject()->AddComponent<Toggle>();
      // The state is set silently and the listener is added last, so setting up leaves the journal
      // empty.
      t->SetIsOnWithoutNotify(i == 0);
      t->SetGroup(group);
      t->onValueChanged.Add([this, i](bool on) { j.push_back("t" + std::to_string(i) + (on ? " on" : " off")); });
      toggles.push_back(t);
    }
  }
  ToggleGroup* group;
  std::vector<Toggle*> toggles;
};

TEST_F(ToggleTest, TappingAnotherToggleOfTheGroupSwitchesTheChoice) {
  Tap(Center(toggles[2]->GetComponent<Image>()->rectTransform()));
  // The old choice is reported off before the new one is reported on.
  EXPECT_EQ(j, (test::Journal{"t0 off", "t2 on"}));
  EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[2]}));
}

TEST_F(ToggleTest, TheLastToggleOnStaysOnUnlessTheGroupAllowsSwitchingOff) {
  // The first toggle is centred at 640 - 200 = 440.
  Tap({440, 360});  // t0, already on
  EXPECT_TRUE(toggles[0]->isOn());
  EXPECT_TRUE(j.empty());
  group->allowSwitchOff = true;
  Tap({440, 360});
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_EQ(j, (test::Journal{"t0 off"}));
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ToggleTest, SettingWithoutNotifyChangesTheGroupSilently) {
  toggles[1]->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(j.empty());
  // The group still enforces a single choice on a silent change; the toggle it turns off is silent
  // too.
  EXPECT_FALSE(toggles[0]->isOn());
  toggles[2]->SetIsOn(true);
  EXPECT_EQ(j, (test::Journal{"t1 off", "t2 on"}));
}

TEST_F(ToggleTest, TheCheckmarkShowsTheState) {
  RectTransform* mark = AddRect("mark", toggles[1]->transform(), {0, 0}, {20, 20});
  toggles[1]->graphic = mark->GetComponent<Image>();
  toggles[1]->SetIsOn(true);
  EXPECT_EQ(mark->GetComponent<CanvasRenderer>()->GetAlpha(), 1.0f);
  toggles[2]->SetIsOn(true);
  // Turned off through the group, not directly, and the mark follows: it is hidden by its alpha
  // and stays in place.
  EXPECT_EQ(mark->GetComponent<CanvasRenderer>()->GetAlpha(), 0.0f);
}

TEST_F(ToggleTest, AToggleThatLeavesTheGroupNoLongerTurnsOthersOff) {
  // Deactivating takes the toggle out of the group but leaves it on, so two can be on at once
  // afterwards.
  toggles[0]->gameObject()->SetActive(false);
  EXPECT_EQ(group->toggles().size(), 2u);
  toggles[1]->SetIsOn(true);
  EXPECT_TRUE(toggles[0]->isOn());
  // Destroyed at once, so the group's list is already shorter on the next line.
  Object::DestroyImmediate(toggles[2]->gameObject());
  EXPECT_EQ(group->toggles().size(), 1u);
}

}  // namespace
}  // namespace vexora
