/*
 * These tests pin down small components that tell a script when something happens: an object is
 * switched on or off, a renderer enters or leaves the camera's view, a target comes near, or an
 * undrawn graphic is tapped. Callbacks append words to the fixture's journal j, so comparing it
 * with an expected list checks both what fired and in which order. Nothing per-frame happens until
 * Step or Steps advances the frames, which is why moves are followed by steps before the journal
 * is read.
 */
#include <gtest/gtest.h>

#include <memory>

#include "EffectsFixture.h"
#include "RenderFixture.h"
#include "vexora/core/Time.h"
#include "vexora/render/Camera.h"
#include "vexora/render/Screen.h"
#include "vexora/render/SpriteRenderer.h"
#include "vexora/ui/Button.h"
#include "vexora/ui/CanvasRenderer.h"
#include "vexora/ui/UiMesh.h"
#include "vexora/widgets/ListenVisable.h"
#include "vexora/widgets/NearInvoke.h"
#include "vexora/widgets/NoOverdrawImage.h"
#include "vexora/widgets/ObjectActiveListener.h"
#include "vexora/widgets/_ObjectActiveListener.h"

namespace vexora {
namespace {

using Notifications = test::EffectsFixture;

TEST_F(Notifications, ActiveEventsFollowEnablingAndASecondListenReplacesTheCallback) {
  GameObject* panel = GameObject::Create("panel");
  // Makes a callback that carries its own name, so the journal shows which of two registrations
  // was called: note("first") given false writes "first off".
  auto note = [this](const char* who) {
    return [this, who](bool on) { j.push_back(std::string(who) + (on ? " on" : " off")); };
  };
  ObjectActiveListener* first = _ObjectActiveListener::ListenActiveEvent(panel, note("first"));
  panel->SetActive(false);
  panel->SetActive(true);
  // Registering through the transform reaches the same object, so the existing component is
  // returned and only its callback changes; from here on the journal says "second".
  ObjectActiveListener* second = _ObjectActiveListener::ListenActiveEvent(panel->transform(), note("second"));
  EXPECT_EQ(first, second);
  EXPECT_EQ(panel->GetComponents<ObjectActiveListener>().size(), 1u);
  panel->SetActive(false);
  first->SetEnabled(true);  // already enabled: nothing
  panel->SetActive(true);
  // Disabling the component alone also reports off, although the panel itself stays active.
  first->SetEnabled(false);
  EXPECT_EQ(j, (test::Journal{"first off", "first on", "second off", "second on", "second off"}));
  EXPECT_EQ(_ObjectActiveListener::ListenActiveEvent(static_cast<GameObject*>(nullptr), note("x")), nullptr);
}

TEST_F(Notifications, VisibilityComesFromTheCamerasView) {
  Screen::SetResolution(200, 100);
  GameObject* cam = GameObject::Create("Main Camera");
  cam->transform()->SetPosition({0, 0, -10});
  cam->AddComponent<Camera>();  // size 5, aspect 2: x within 10 of the centre
  auto texture = test::QuadrantTexture();
  auto sprite = test::WholeSprite(*texture, 16);
  GameObject* coin = GameObject::Create("coin");
  // At x = 30 the coin lies outside the view of 10 to either side, so two steps report nothing:
  // starting out of view is no "invisible" event.
  coin->transform()->SetPosition({30, 0, 0});
  coin->AddComponent<SpriteRenderer>()->SetSprite(sprite.get());
  auto* v = coin->AddComponent<ListenVisable>();
  v->onVisable = [this] { j.push_back("visible"); };
  v->onInvisable = [this] { j.push_back("invisible"); };
  Steps(2);
  EXPECT_TRUE(j.empty());
  coin->transform()->SetPosition({9, 0, 0});
  Step();
  EXPECT_EQ(j, (test::Journal{"visible"}));
  // 12 is past the edge at 10, which gives "invisible". With the camera moved to x = 5 the view
  // spans -5 to 15, so the coin is seen again without moving.
  coin->transform()->SetPosition({12, 0, 0});
  Steps(2);
  cam->transform()->SetPosition({5, 0, -10});  // the camera comes to it
  Step();
  EXPECT_EQ(j, (test::Journal{"visible", "invisible", "visible"}));
  // The resolution is static state that outlives this test, so it is put back for the tests that
  // follow.
  Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

class NearInvokeTest : public test::EffectsFixture {
 protected:
  NearInvokeTest() : hero_(GameObject::Create("hero")), npc_(GameObject::Create("npc")) {
    near_ = npc_->AddComponent<NearInvoke>();
  }
  void Arm() {
    near_->onNearInvoke = [this] {
      j.push_back("near");
      firedAt_ = Time::realtimeSinceStartup();
    };
    near_->SetTarget(hero_->transform());
  }
  GameObject* hero_;
  GameObject* npc_;
  NearInvoke* near_;
  float firedAt_ = -1;
};

TEST_F(NearInvokeTest, ATargetAlreadyNearFiresOneSecondAfterArmingAndOnce) {
  Step(0.5);
  hero_->transform()->SetPosition({0.6f, 0.8f, 0});  // exactly one unit away
  Arm();
  EXPECT_TRUE(near_->start());
  Steps(49, 0.02);  // 0.98 s after arming
  EXPECT_TRUE(j.empty());
  Step(0.02);
  ASSERT_EQ(j.size(), 1u);
  // Armed at 0.5 s plus fifty steps of 0.02 s gives 1.5 s. The tolerance absorbs the rounding of
  // the summed steps.
  EXPECT_NEAR(firedAt_, 1.5, 1e-4);
  Steps(100);
  EXPECT_EQ(j.size(), 1u);
  // Firing clears the target, and that is why the hundred steps above add no second call.
  EXPECT_EQ(near_->Target(), nullptr);
}

TEST_F(NearInvokeTest, AFarTargetFiresWhenItComesWithinOneUnit) {
  hero_->transform()->SetPosition({3, 0, 0});
  Arm();
  Steps(100);
  EXPECT_TRUE(j.empty());
  // The delay ran out during the hundred steps spent far away, so coming within one unit fires on
  // the very next step.
  hero_->transform()->SetPosition({0, 0, 0.99f});
  Step();
  EXPECT_EQ(j.size(), 1u);
}

TEST_F(NearInvokeTest, EnablingDisarms) {
  Arm();
  // Switching the object off and on drops both the start flag and the target, so a trigger armed
  // earlier must be armed again after its object is re-enabled.
  npc_->SetActive(false);
  npc_->SetActive(true);
  EXPECT_FALSE(near_->start());
  EXPECT_EQ(near_->Target(), nullptr);
  Steps(100);
  EXPECT_TRUE(j.empty());
}

TEST_F(NearInvokeTest, TheCallbackMayArmTheTriggerAgain) {
  int fired = 0;
  std::function<void()> again = [&] {
    ++fired;
    if (fired == 1) {
      // This assigns onNearInvoke while that very callback is running, so the component must not
      // rely on the stored function staying in place during the call, nor clear the new target
      // afterwards.
      near_->onNearInvoke = again;
      near_->SetTarget(hero_->transform());
    }
  };
  near_->onNearInvoke = again;
  near_->SetTarget(hero_->transform());
  Steps(60);
  EXPECT_EQ(fired, 1);
  // The second arming waits out its own delay: nothing more by step 60, the second call by step
  // 110, and no third because the callback arms only once.
  Steps(50);
  EXPECT_EQ(fired, 2);
  Steps(100);
  EXPECT_EQ(fired, 2);
}

TEST_F(Notifications, NoOverdrawImageDrawsNothingButTakesTaps) {
  // The last argument leaves out the rectangle's own image, so the NoOverdrawImage is the graphic
  // that has to take the tap.
  RectTransform* area = AddRect("area", canvas(), {0, 0}, {200, 100}, false);
  auto* hit = area->gameObject()->AddComponent<NoOverdrawImage>();
  auto* button = area->gameObject()->AddComponent<Button>();
  button->targetGraphic = hit;
  button->onClick().AddListener([this] { j.push_back("click"); });
  // Marked dirty and rebuilt by hand, so that the empty mesh is the result of a real build and not
  // of one that has yet to run.
  hit->SetVerticesDirty();
  hit->Rebuild();
  EXPECT_TRUE(hit->canvasRenderer()->mesh().vertices.empty());
  Tap(Center(area));
  EXPECT_EQ(j, (test::Journal{"click"}));
  // With hits off it is inert.
  hit->raycastTarget = false;
  Tap(Center(area));
  EXPECT_EQ(j.size(), 1u);
}

}  // namespace
}  // namespace vexora
