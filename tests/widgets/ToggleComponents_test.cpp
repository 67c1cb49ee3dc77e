// The components that carry a toggle's state over to objects and colours.

#include <gtest/gtest.h>

#include "vexora/core/GameObject.h"
#include "vexora/ui/Text.h"
#include "vexora/ui/Toggle.h"
#include "vexora/widgets/ToggleChange_BottomUI.h"
#include "vexora/widgets/ToggleChange_BottomUIs.h"
#include "vexora/widgets/ToggleColorChange.h"
#include "vexora/widgets/ToggleTextChange.h"
#include "vexora_test/UiFixture.h"

namespace vexora {
namespace {

const Color kGold(1, 0.8f, 0.2f, 1);
const Color kGrey(0.5f, 0.5f, 0.5f, 1);

// One toggle on a tab, with everything the tested components can act on: a single page, a pair of
// pages and a label. Each test adds the components it needs to the toggle's own object.
class ToggleComponentsTest : public test::UiFixture {
 protected:
  ToggleComponentsTest() {
    rect = AddRect("tab", canvas(), {0, 0}, {120, 60});
    toggle = rect->gameObject()->AddComponent<Toggle>();  // on
    page = GameObject::Create("page");
    pages[0] = GameObject::Create("a");
    pages[1] = GameObject::Create("b");
    // Made without an image, so that the Text is the label's graphic.
    label = AddRect("label", rect, {0, 0}, {100, 40}, false)->gameObject()->AddComponent<Text>();
    label->SetColor(Color::white);
  }
  // Goes through a real tap, so the toggle changes and notifies its listeners as it would for a
  // player.
  void Flip() { Tap(Center(rect)); }

  RectTransform* rect;
  Toggle* toggle;
  GameObject* page;
  GameObject* pages[2];
  Text* label;
};

TEST_F(ToggleComponentsTest, ObjectsFollowTheToggleButNotItsStateAtStart) {
  page->SetActive(false);  // the scene's own state, left alone at start
  rect->gameObject()->AddComponent<ToggleChange_BottomUI>()->Object = page;
  rect->gameObject()->AddComponent<ToggleChange_BottomUIs>()->Objects = {pages[0], pages[1]};
  // The toggle is on while the page is off. The first step must not bring the two in line, since
  // the components react to changes only.
  Step();
  EXPECT_FALSE(page->activeSelf());
  EXPECT_TRUE(pages[0]->activeSelf());

  Flip();  // off
  EXPECT_FALSE(toggle->isOn());
  // The page was hidden already, so this flip shows its effect on the pair; the next flip is the
  // one that proves the single page follows.
  EXPECT_FALSE(page->activeSelf());
  EXPECT_FALSE(pages[0]->activeSelf());
  EXPECT_FALSE(pages[1]->activeSelf());
  Flip();  // on
  EXPECT_TRUE(page->activeSelf());
  EXPECT_TRUE(pages[0]->activeSelf());
  EXPECT_TRUE(pages[1]->activeSelf());
}

TEST_F(ToggleComponentsTest, ColoursFollowTheToggle) {
  auto* colours = rect->gameObject()->AddComponent<ToggleColorChange>();
  EXPECT_EQ(colours->on, Color(1, 1, 1, 1));
  EXPECT_EQ(colours->off, Color(1, 1, 1, 1));
  colours->on = kGold;
  colours->off = kGrey;
  // The label is listed here and is also the text change's target, so two components write its
  // colour and the listener called last decides it.
  colours->gs = {label, rect->gameObject()->GetComponent<Graphic>()};
  auto* text = rect->gameObject()->AddComponent<ToggleTextChange>();
  EXPECT_EQ(text->on, Color(0, 0, 0, 0));
  text->text = label;
  text->on = Color(0, 1, 0, 1);
  text->off = Color(1, 0, 0, 1);
  Step();
  // Still white although the toggle is on: neither component applies its colour at start.
  EXPECT_EQ(label->color(), Color::white);

  Flip();  // off: the colour change first, then the text change (listener order)
  EXPECT_EQ(label->color(), Color(1, 0, 0, 1));
  EXPECT_EQ(rect->gameObject()->GetComponent<Graphic>()->color(), kGrey);
  Flip();
  EXPECT_EQ(label->color(), Color(0, 1, 0, 1));
  EXPECT_EQ(rect->gameObject()->GetComponent<Graphic>()->color(), kGold);

  // Notify applies the colours directly. The toggle stays on and the text change is not called, so
  // the label turns grey instead of the red that a flip to off gives.
  colours->Notify(false);
  EXPECT_EQ(label->color(), kGrey);
}

TEST_F(ToggleComponentsTest, ADestroyedComponentNoLongerListens) {
  auto* follow = rect->gameObject()->AddComponent<ToggleChange_BottomUI>();
  follow->Object = page;
  // Destroying the component must take its listener off the toggle, or the toggle would go on
  // calling a component that is gone. The page staying active and the listener count of 0 both
  // show this.
  Object::DestroyImmediate(follow);
  toggle->SetIsOn(false);
  EXPECT_TRUE(page->activeSelf());
  EXPECT_EQ(toggle->onValueChanged.size(), 0u);
}

}  // namespace
}  // namespace vexora
