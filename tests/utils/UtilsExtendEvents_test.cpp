/*
 * Exercises the helpers that attach, replace and cancel pointer handlers on a UI node, the
 * double-click listener built on them, and the query for the selected object. The fixture places
 * one rectangle on the canvas, and simulated taps raise press, release and click on it. Handlers
 * write to the journal j, so both the calls and their order can be compared. The helpers accept a
 * game object or its transform, and the tests use the two forms in turn on the same node to show
 * that they share one EventTrigger.
 */
#include "vexora/utils/UtilsExtendEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vexora/core/GameObject.h"
#include "vexora/ui/Button.h"
#include "vexora/ui/EventTrigger.h"
#include "vexora/ui/PointerEventData.h"
#include "vexora_test/UiFixture.h"

namespace vexora {
namespace {

class UtilsExtendEventsTest : public test::UiFixture {
 protected:
  // Declared before node, because members are initialised in declaration order and node is taken
  // from rect.
  RectTransform* rect = AddRect("node", canvas(), {0, 0}, {200, 80});
  GameObject& node = *rect->gameObject();

  // Looks the component up afresh each time, since some tests destroy it and a stored pointer
  // would dangle.
  EventTrigger* trigger() { return node.GetComponent<EventTrigger>(); }

  // A tap whose release (the click) happens when the real-time clock reads `t`.
  void ClickAt(double t) {
    const Vector2 p = Center(rect);
    PointerDown(p);
    // The clock is set between press and release, so the tick that raises the click sees t
    // whatever the time of the press was.
    clock().Set(t);
    engine().Tick();
  }
};

TEST_F(UtilsExtendEventsTest, OnEventReplacesTheHandlerOfTheSameTypeAndKeepsOthers) {
  UtilsExtend::OnEvent(node, EventTriggerType::PointerDown, [&](PointerEventData&) { j.push_back("down1"); });
  UtilsExtend::OnEvent(*rect, EventTriggerType::PointerUp, [&](PointerEventData&) { j.push_back("up"); });
  UtilsExtend::OnEvent(*rect, EventTriggerType::PointerDown, [&](PointerEventData& e) {
    j.push_back("down2 finger " + std::to_string(e.pointerId));
  });

  ASSERT_NE(trigger(), nullptr);
  EXPECT_EQ(node.GetComponents<EventTrigger>().size(), 1u);
  ASSERT_EQ(trigger()->triggers.size(), 2u);
  // The second PointerDown handler took over the existing entry, so that type keeps its first
  // place and the list does not grow.
  EXPECT_EQ(trigger()->triggers[0].eventID, EventTriggerType::PointerDown);

  Tap(Center(rect));
  EXPECT_EQ(j, (test::Journal{"down2 finger 0", "up"}));
}

TEST_F(UtilsExtendEventsTest, OnEventReplacesOnlyTheFirstEntryOfTheType) {
  // A scene may carry two entries of one type; the helper takes over the first.
  auto* t = node.AddComponent<EventTrigger>();
  // The new entries keep their default event type. The test relies on that being PointerClick, as
  // the replaced entry and the untouched one both fire on the tap.
  t->triggers.resize(2);
  t->triggers[0].callback.Add([&](PointerEventData&) { j.push_back("scene a"); });
  t->triggers[1].callback.Add([&](PointerEventData&) { j.push_back("scene b"); });

  UtilsExtend::OnEvent(node, EventTriggerType::PointerClick, [&](PointerEventData&) { j.push_back("mine"); });
  Tap(Center(rect));
  EXPECT_EQ(j, (test::Journal{"mine", "scene b"}));
}

TEST_F(UtilsExtendEventsTest, EventCancelByTypeRemovesOneEntryAndChains) {
  UtilsExtend::OnEvent(node, EventTriggerType::PointerDown, [&](PointerEventData&) { j.push_back("down"); });
  UtilsExtend::OnEvent(node, EventTriggerType::PointerClick, [&](PointerEventData&) { j.push_back("click"); });

  Transform& same = UtilsExtend::EventCancel(*rect, EventTriggerType::PointerDown);
  // The returned reference is the argument itself, so calls can be chained.
  EXPECT_EQ(&same, rect);
  Tap(Center(rect));
  EXPECT_EQ(j, (test::Journal{"click"}));

  // Nothing to cancel: no trigger is added.
  GameObject& other = *AddRect("other", canvas(), {300, 0}, {50, 50})->gameObject();
  EXPECT_EQ(&UtilsExtend::EventCancel(other, EventTriggerType::PointerUp), &other);
  // Asking for the trigger to be destroyed is also harmless on an object that has none.
  EXPECT_EQ(&UtilsExtend::EventCancel(other, true), &other);
  EXPECT_EQ(other.GetComponent<EventTrigger>(), nullptr);
}

TEST_F(UtilsExtendEventsTest, EventCancelClearsOrDestroysTheTriggerAtOnce) {
  UtilsExtend::OnEvent(node, EventTriggerType::PointerDown, [&](PointerEventData&) { j.push_back("down"); });
  UtilsExtend::OnEvent(node, EventTriggerType::PointerClick, [&](PointerEventData&) { j.push_back("click"); });

  UtilsExtend::EventCancel(node);
  // Without the flag the component stays and only its entries go.
  ASSERT_NE(trigger(), nullptr);
  EXPECT_TRUE(trigger()->triggers.empty());
  Tap(Center(rect));
  EXPECT_TRUE(j.empty());

  // Registering again after a clear works as on a fresh object.
  UtilsExtend::OnEvent(node, EventTriggerType::PointerClick, [&](PointerEventData&) { j.push_back("again"); });
  Tap(Center(rect));
  EXPECT_EQ(j, (test::Journal{"again"}));

  UtilsExtend::EventCancel(*rect, true);
  EXPECT_EQ(trigger(), nullptr);  // gone before the end of the frame
  Tap(Center(rect));
  EXPECT_EQ(j, (test::Journal{"again"}));
}

TEST_F(UtilsExtendEventsTest, AHandlerMayDestroyItsOwnTrigger) {
  // A one-shot click: the handler tears the trigger down while it is raised.
  UtilsExtend::OnEvent(node, EventTriggerType::PointerClick, [&](PointerEventData&) {
    j.push_back("once");
    // The lambda being run is owned by the trigger it destroys here, so the click must survive
    // losing its entry in the middle of the call.
    UtilsExtend::EventCancel(node, true);
  });
  UtilsExtend::OnEvent(node, EventTriggerType::PointerUp, [&](PointerEventData&) { j.push_back("up"); });
  Tap(Center(rect));
  Tap(Center(rect));
  // The release is raised before the click, so "up" comes first. The second tap adds nothing
  // because the trigger is gone.
  EXPECT_EQ(j, (test::Journal{"up", "once"}));
  EXPECT_EQ(trigger(), nullptr);
}

TEST_F(UtilsExtendEventsTest, ListenDoubleClickCountsFromTheFirstClickOfASeries) {
  struct Case {
    std::vector<double> clicks;
    int calls;
  };
  // Gap 0.3: a click within 0.6 s of the series' first click calls the action.
  const std::vector<Case> cases = {
      {{10.0, 10.5}, 1},
      {{10.0, 10.5, 10.55}, 2},
      {{10.0, 10.7}, 0},
      {{10.0, 10.7, 11.2}, 1},  // 10.7 begins a new series, 11.2 is within it
      {{10.0, 10.5, 10.7}, 1},  // 10.7 is 0.7 after the series' first click
  };
  double base = 0;
  for (const Case& c : cases) {
    RectTransform* r = AddRect("dbl", canvas(), {0, 0}, {200, 80});
    // ClickAt aims at rect, so it must point to the new node; node still refers to the fixture's
    // first object.
    rect = r;
    int calls = 0;
    UtilsExtend::ListenDoubleClick(*r, [&] { ++calls; }, 0.3f);
    for (double t : c.clicks) ClickAt(base + t);
    EXPECT_EQ(calls, c.calls) << "series starting at " << base + c.clicks.front();
    // Removes the node at once, so that it cannot lie under the next one, which has the same
    // position.
    Object::DestroyImmediate(r->gameObject());
    // Keeps the clock moving forward: the latest click of a series is at base + 11.2 and the next
    // series begins at base + 30.
    base += 20;
  }
}

TEST_F(UtilsExtendEventsTest, ListenDoubleClickReplacesAnEarlierClickHandler) {
  UtilsExtend::OnEvent(node, EventTriggerType::PointerClick, [&](PointerEventData&) { j.push_back("single"); });
  int calls = 0;
  UtilsExtend::ListenDoubleClick(node, [&] { ++calls; });  // gap 0.1: window 0.2
  ClickAt(5.0);
  ClickAt(5.15);
  // This click comes 0.5 s after the first, outside the 0.2 s window, so it only begins a new
  // series.
  ClickAt(5.5);
  EXPECT_TRUE(j.empty());
  EXPECT_EQ(calls, 1);
  // The double-click listener is an ordinary PointerClick entry, which is why it displaced the
  // "single" handler.
  EXPECT_EQ(trigger()->triggers.size(), 1u);
}

TEST_F(UtilsExtendEventsTest, GetClickObjIsTheSelectedObject) {
  EXPECT_EQ(UtilsExtend::GetClickObj(), nullptr);
  // The tap selects the node once it carries a Button; before that nothing is selected and the
  // query returns null.
  node.AddComponent<Button>();
  Tap(Center(rect));
  EXPECT_EQ(UtilsExtend::GetClickObj(), &node);
}

}  // namespace
}  // namespace vexora
