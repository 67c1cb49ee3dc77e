/*
 * Drives the event system with simulated touches and mouse input and checks which objects get
 * which pointer events, and in what order. Small listener components write each event to the
 * fixture's journal through a global pointer, and the tests compare the whole journal, so an extra
 * or missing event fails as surely as a misplaced one. Other tests query raycasts directly or
 * watch button selection, colours and event triggers. Positions are screen pixels, with canvas
 * offsets counted from the centre of the screen at (640, 360).
 */
#include "vexora/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vexora/ui/Button.h"
#include "vexora/ui/CanvasRenderer.h"
#include "vexora/ui/EventTrigger.h"
#include "vexora/ui/IBeginDragHandler.h"
#include "vexora/ui/IDragHandler.h"
#include "vexora/ui/IDropHandler.h"
#include "vexora/ui/IEndDragHandler.h"
#include "vexora/ui/IPointerClickHandler.h"
#include "vexora/ui/IPointerDownHandler.h"
#include "vexora/ui/IPointerEnterHandler.h"
#include "vexora/ui/IPointerExitHandler.h"
#include "vexora/ui/IPointerUpHandler.h"
#include "vexora/ui/Mask.h"
#include "vexora/ui/PointerEventData.h"
#include "vexora_test/UiFixture.h"

namespace vexora {
namespace {

// Components are made by AddComponent without arguments, so they find the running test's journal
// here.
test::Journal* g_journal = nullptr;

// Notes every pointer event it receives as "<object> <event>".
class Listener : public Behaviour,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
 public:
  void OnPointerEnter(PointerEventData&) override { Note("enter"); }
  void OnPointerExit(PointerEventData&) override { Note("exit"); }
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }

 protected:
  void Note(const std::string& what) { g_journal->push_back(gameObject()->name() + " " + what); }
};

// Adds drag events to the pointer events of Listener, so a journal shows how presses and drags
// interleave.
class Dragger : public Listener, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  void OnBeginDrag(PointerEventData&) override { Note("begin drag"); }
  // Notes the horizontal movement since the previous event, cut to whole pixels, which lets a test
  // check each step of a drag.
  void OnDrag(PointerEventData& e) override { Note("drag " + std::to_string(static_cast<int>(e.delta.x))); }
  void OnEndDrag(PointerEventData&) override { Note("end drag"); }
};

// Takes drops only and notes no other pointer event, which keeps the journal of a drag short.
class Dropper : public Behaviour, public IDropHandler {
 public:
  void OnDrop(PointerEventData&) override { g_journal->push_back(gameObject()->name() + " drop"); }
};

class EventSystemTest : public test::UiFixture {
 protected:
  // The base fixture is built first and destroyed last, so the journal exists for as long as the
  // pointer refers to it.
  EventSystemTest() { g_journal = &j; }
  ~EventSystemTest() override { g_journal = nullptr; }
};

TEST_F(EventSystemTest, RaycastsHitFrontToBackAndSkipGraphicsThatTakeNoHits) {
  RectTransform* back = AddRect("back", canvas(), {0, 0}, {400, 400});
  AddRect("front", canvas(), {0, 0}, {100, 100});
  AddRect("child of back", back, {0, 0}, {50, 50});
  RectTransform* ghost = AddRect("ghost", canvas(), {0, 0}, {100, 100});
  // The ghost is the last sibling and covers the tested point, so it would be hit before "front"
  // if this flag were ignored.
  ghost->GetComponent<Image>()->raycastTarget = false;
  // A canvas with a higher sorting order is in front of the others.
  RectTransform* top = MakeCanvas("Top", 5);
  AddRect("popup", top, {0, 0}, {60, 60});

  PointerEventData data;
  data.position = {640, 360};
  std::vector<RaycastResult> hits;
  EventSystem::current()->RaycastAll(data, hits);
  std::vector<std::string> names;
  for (const RaycastResult& h : hits) names.push_back(h.gameObject->name());
  // Later siblings are in front of earlier ones together with their children: "front" precedes
  // "child of back", which in turn precedes its own parent.
  EXPECT_EQ(names, (std::vector<std::string>{"popup", "front", "child of back", "back"}));

  // Edges count; one pixel outside does not.
  data.position = {640 + 200, 360};
  // "back" is 400 wide and ends at x = 840; the other rectangles are too narrow to reach it. The
  // same vector is passed again, and the size of 1 below shows that old hits are replaced, not
  // added to.
  EventSystem::current()->RaycastAll(data, hits);
  ASSERT_EQ(hits.size(), 1u);
  data.position = {640 + 201, 360};
  EventSystem::current()->RaycastAll(data, hits);
  EXPECT_TRUE(hits.empty());
}

TEST_F(EventSystemTest, AMaskClipsHitsToItsRectangle) {
  RectTransform* viewport = AddRect("viewport", canvas(), {0, 0}, {100, 100});
  viewport->gameObject()->AddComponent<Mask>();
  AddRect("item", viewport, {0, 80}, {100, 100});  // half out of the viewport, at the top
  PointerEventData data;
  // The viewport spans y from 310 to 410 and the item from 390 to 490. At 460 the point is inside
  // the item but outside the mask, so nothing is hit.
  data.position = {640, 360 + 100};
  std::vector<RaycastResult> hits;
  EventSystem::current()->RaycastAll(data, hits);
  EXPECT_TRUE(hits.empty());
  data.position = {640, 360 + 40};  // where item and viewport overlap
  EventSystem::current()->RaycastAll(data, hits);
  // At 400 both are hit: the mask's own image takes hits too, behind its child.
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject->name(), "item");
}

TEST_F(EventSystemTest, ATapClicksTheNearestHandlerUpTheHierarchy) {
  RectTransform* button = AddRect("button", canvas(), {0, 0}, {200, 80});
  button->gameObject()->AddComponent<Listener>();
  AddRect("label", button, {0, 0}, {100, 20});  // hit first, handles nothing
  // The label is the front hit but has no handlers, so each event goes to its parent. The exit at
  // the end comes from the finger leaving the screen.
  Tap({640, 360});
  EXPECT_EQ(j, (test::Journal{"button enter", "button down", "button up", "button click", "button exit"}));
}

TEST_F(EventSystemTest, AReleaseAwayFromThePressedObjectIsNoClick) {
  AddRect("a", canvas(), {-200, 0}, {100, 100})->gameObject()->AddComponent<Listener>();
  AddRect("b", canvas(), {200, 0}, {100, 100})->gameObject()->AddComponent<Listener>();
  PointerDown({440, 360});
  PointerMove({840, 360});
  // "a" spans x from 390 to 490 and "b" from 790 to 890. The up event goes to the pressed object
  // even though the finger is over "b", and since the two differ neither gets a click.
  PointerUp();
  EXPECT_EQ(j, (test::Journal{"a enter", "a down", "a exit", "b enter", "a up", "b exit"}));
}

TEST_F(EventSystemTest, ADragStartsPastTheThresholdAndTakesTheClickAway) {
  RectTransform* list = AddRect("list", canvas(), {0, 0}, {400, 400});
  list->gameObject()->AddComponent<Dragger>();
  AddRect("row", list, {0, 0}, {400, 50})->gameObject()->AddComponent<Listener>();
  // 9 pixels: under the threshold of 10, no drag; then past it.
  PointerDown({640, 360});
  // The row has no drag handlers, so the drag belongs to the list, its parent. At 660 the finger
  // is 20 pixels from the press and the drag begins; the row gets its up event at that moment and
  // loses the click. The first delta is 660 - 649 = 11, counted from the previous position and not
  // from the press, the next 670 - 660 = 10.
  PointerMove({649, 360});
  PointerMove({660, 360});
  PointerMove({670, 360});
  PointerUp();
  EXPECT_EQ(j, (test::Journal{"row enter", "list enter", "row down", "list begin drag", "row up", "list drag 11",
                              "list drag 10", "list end drag", "row exit", "list exit"}));
}

TEST_F(EventSystemTest, ADragReleasedOverAnotherObjectDropsOnIt) {
  AddRect("card", canvas(), {-200, 0}, {100, 100})->gameObject()->AddComponent<Dragger>();
  AddRect("slot", canvas(), {200, 0}, {100, 100})->gameObject()->AddComponent<Dropper>();
  Drag({440, 360}, {840, 360}, 2);
  // Only the end is compared, so the test does not depend on how many drag events the moves
  // produce. The drop comes before the end of the drag, so a drop target acts while the drag is
  // still open.
  const test::Journal tail(j.end() - 3, j.end());
  EXPECT_EQ(tail, (test::Journal{"card up", "slot drop", "card end drag"}));
}

TEST_F(EventSystemTest, APressSelectsTheButtonAndAPressOnNothingClearsTheSelection) {
  RectTransform* ok = AddRect("ok", canvas(), {0, 0}, {100, 100});
  Button* button = ok->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick().AddListener([&] { ++clicks; });
  Tap({640, 360});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), ok->gameObject());
  // No graphic lies at this point, and a press that hits nothing clears the selection.
  Tap({10, 10});
  EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
  button->SetInteractable(false);
  // The tap lands on the button again, but the count stays at 1 because it is not interactable.
  Tap({640, 360});
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ButtonStatesFollowThePointer) {
  RectTransform* ok = AddRect("ok", canvas(), {0, 0}, {100, 100});
  Button* button = ok->gameObject()->AddComponent<Button>();
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Normal);
  PointerDown({640, 360});
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
  // The state shows as a tint on the renderer; the test reads it there and not from the image's
  // own colour.
  EXPECT_EQ(ok->GetComponent<CanvasRenderer>()->color(), button->colors.pressedColor);
  PointerUp();
  // The press also selected the button, so it ends up Selected and not back at Normal.
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Selected);
  button->SetInteractable(false);
  // Disabling wins over the selection left by the press.
  EXPECT_EQ(ok->GetComponent<CanvasRenderer>()->color(), button->colors.disabledColor);
}

TEST_F(EventSystemTest, EventTriggerEntriesRunForTheirEventTypeOnly) {
  RectTransform* area = AddRect("area", canvas(), {0, 0}, {100, 100});
  auto* trigger = area->gameObject()->AddComponent<EventTrigger>();
  trigger->Add(EventTriggerType::PointerDown, [&](PointerEventData& e) {
    j.push_back("down at " + std::to_string(static_cast<int>(e.position.x)));
  });
  trigger->Add(EventTriggerType::PointerUp, [&](PointerEventData&) { j.push_back("up"); });
  // Placed between two working handlers of the same event to show that its exception is logged and
  // stops neither the next handler nor the later up event.
  trigger->Add(EventTriggerType::PointerDown, [&](PointerEventData&) { throw std::runtime_error("bad handler"); });
  trigger->Add(EventTriggerType::PointerDown, [&](PointerEventData&) { j.push_back("still runs"); });
  Tap({650, 360});
  EXPECT_EQ(j, (test::Journal{"down at 650", "still runs", "up"}));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "event handler failed: bad handler"));
}

TEST_F(EventSystemTest, AnEventTriggerHandlerMayDestroyTheTriggerAtOnce) {
  RectTransform* area = AddRect("area", canvas(), {0, 0}, {100, 100});
  auto* trigger = area->gameObject()->AddComponent<EventTrigger>();
  trigger->Add(EventTriggerType::PointerDown, [&](PointerEventData&) {
    j.push_back("first");
    // Destroys the component while it is still raising this very event, so the trigger must not
    // touch its own members once the handler returns.
    Object::DestroyImmediate(trigger);
  });
  // Add puts a handler for a type already present into the existing entry; a separate entry has to
  // be built by hand, as below.
  trigger->Add(EventTriggerType::PointerDown, [&](PointerEventData&) { j.push_back("same entry"); });
  EventTrigger::Entry second;  // a second entry of the type, as a scene may carry
  second.eventID = EventTriggerType::PointerDown;
  second.callback.Add([&](PointerEventData&) { j.push_back("next entry"); });
  trigger->triggers.push_back(std::move(second));
  Tap({640, 360});
  // The rest of the raised entry still runs (its handlers were copied);
  // later entries of the destroyed trigger do not.
  EXPECT_EQ(j, (test::Journal{"first", "same entry"}));
  EXPECT_EQ(area->gameObject()->GetComponent<EventTrigger>(), nullptr);
}

TEST_F(EventSystemTest, TheMouseClicksWhenNoFingerIsDown) {
  AddRect("button", canvas(), {0, 0}, {100, 100})->gameObject()->AddComponent<Listener>();
  input().MoveMouse({640, 360});
  input().HoldMouseButton(0, 1);
  Steps(3);
  // No exit here, unlike after a tap: the mouse still rests on the button once its own button is
  // released.
  EXPECT_EQ(j, (test::Journal{"button enter", "button down", "button up", "button click"}));
  // -1 is the pointer id under which the mouse is asked for.
  EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(-1));
}

TEST_F(EventSystemTest, TwoFingersPressTwoButtonsAtOnce) {
  AddRect("left", canvas(), {-300, 0}, {100, 100})->gameObject()->AddComponent<Listener>();
  AddRect("right", canvas(), {300, 0}, {100, 100})->gameObject()->AddComponent<Listener>();
  // The fingers have different ids and so separate presses, and neither takes the other's click.
  input().TouchPath(0, {{340, 360}, {340, 360}});
  input().TouchPath(1, {{940, 360}});
  Steps(3);
  // Counts are compared instead of the whole journal, which leaves open how the events of the two
  // fingers interleave.
  EXPECT_EQ(std::count(j.begin(), j.end(), "left click"), 1);
  EXPECT_EQ(std::count(j.begin(), j.end(), "right click"), 1);
}

}  // namespace
}  // namespace vexora
