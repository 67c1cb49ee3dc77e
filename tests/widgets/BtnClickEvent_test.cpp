/*
 * Clicks buttons that carry a BtnClickEvent and checks the sound, the punch and the objects
 * switched afterwards. The buttons share one AudioSource, found under the object name
 * "ClickSoundObj", which is made on demand and given the clicked button's clip. MakeButton sets up
 * a component, Source looks up the shared source and SourceObjects counts how many exist. A click
 * disables its button until the punch ends, so the tests step some frames before they rely on the
 * outcome.
 */
#include "vexora/widgets/BtnClickEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AudioFixture.h"
#include "vexora/audio/AudioClip.h"
#include "vexora/audio/AudioSource.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/SceneManager.h"
#include "vexora/ui/Button.h"
#include "vexora_test/UiFixture.h"

namespace vexora {
namespace {

std::unique_ptr<AudioClip> Clip(const std::string& name) {
  const auto bytes = test::WaveBytes(22050, 1, 2205);
  std::string reason;
  // A failed decode fails the test with the decoder's reason but still returns the null clip, as
  // EXPECT does not stop the function.
  auto clip = AudioClip::Decode(bytes, name, &reason);
  EXPECT_TRUE(clip) << reason;
  return clip;
}

class BtnClickEventTest : public test::UiFixture {
 protected:
  // A button object with a click component; the clip is set before the
  // component's creation, as a template's field is.
  BtnClickEvent* MakeButton(const std::string& name, Vector2 pos, AudioClip* sound) {
    RectTransform* rt = AddRect(name, canvas(), pos, {120, 60});
    // While the object is inactive, Awake is held back. Without this the component would wake
    // inside AddComponent, before clickSound is assigned.
    rt->gameObject()->SetActive(false);
    auto* click = rt->gameObject()->AddComponent<BtnClickEvent>();
    click->clickSound = sound;
    rt->gameObject()->SetActive(true);  // Awake
    return click;
  }
  static AudioSource* Source() {
    GameObject* go = GameObject::Find("ClickSoundObj");
    return go ? go->GetComponent<AudioSource>() : nullptr;
  }
  static int SourceObjects() {
    int n = 0;
    // Counts root objects instead of using Find, which would return one match and hide a
    // duplicate.
    for (GameObject* go : SceneManager::GetActiveScene().GetRootGameObjects()) n += go->name() == "ClickSoundObj";
    return n;
  }

  // The fixture owns the clips; components and the source are handed raw pointers, so the clips
  // must outlive their use in a test.
  std::unique_ptr<AudioClip> tick = Clip("tick");
  std::unique_ptr<AudioClip> tock = Clip("tock");
};

TEST_F(BtnClickEventTest, AClickPlaysTheSoundPunchesAndSwitchesTheObjectsAfterwards) {
  GameObject* panel = GameObject::Create("panel");
  GameObject* hint = GameObject::Create("hint");
  hint->SetActive(false);
  BtnClickEvent* click = MakeButton("ok", {0, 0}, tick.get());
  // Pairs an object with the active state it gets after the punch: the panel goes off and the hint
  // comes on, each the reverse of its present state.
  click->dic = {{panel, false}, {hint, true}};
  int clicks = 0;
  click->button()->onClick().AddListener([&] { ++clicks; });

  AudioSource* source = Source();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->clip(), tick.get());
  EXPECT_FALSE(source->playOnAwake());
  EXPECT_FALSE(source->loop());
  EXPECT_FALSE(source->isPlaying());

  // The checks that follow run before another Steps call, so they see the state during the punch:
  // sound started, button disabled, objects not yet switched.
  Tap(Center(click->button()->GetComponent<RectTransform>()));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FALSE(click->button()->enabled());
  EXPECT_TRUE(panel->activeSelf()) << "the objects switch when the punch ends";

  // A second tap within 0.05 s finds the button disabled.
  Tap(Center(click->button()->GetComponent<RectTransform>()));
  EXPECT_EQ(clicks, 1);

  Steps(2);
  EXPECT_TRUE(click->button()->enabled());
  // The punch must leave no trace in the scale, or repeated clicks would make the button drift in
  // size.
  EXPECT_EQ(click->button()->transform()->localScale(), Vector3(1, 1, 1));
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(hint->activeSelf());
  Tap(Center(click->button()->GetComponent<RectTransform>()));
  EXPECT_EQ(clicks, 2);
}

TEST_F(BtnClickEventTest, TheSharedSourceIsReusedAndEachButtonSetsItsOwnClip) {
  BtnClickEvent* first = MakeButton("first", {-200, 0}, tick.get());
  BtnClickEvent* second = MakeButton("second", {200, 0}, tock.get());
  EXPECT_EQ(SourceObjects(), 1);
  AudioSource* source = Source();
  EXPECT_EQ(BtnClickEvent::audio.get(), source);
  // Creating the second button reuses the source without touching its clip; tock is set when that
  // button is clicked.
  EXPECT_EQ(source->clip(), tick.get()) << "made by the first button";

  Tap(Center(second->button()->GetComponent<RectTransform>()));
  EXPECT_EQ(source->clip(), tock.get());
  Steps(3);
  Tap(Center(first->button()->GetComponent<RectTransform>()));
  EXPECT_EQ(source->clip(), tick.get());
  EXPECT_TRUE(source->isPlaying());

  // A silent button leaves the source's clip alone.
  Steps(3);
  BtnClickEvent* mute = MakeButton("mute", {0, 200}, nullptr);
  Tap(Center(mute->button()->GetComponent<RectTransform>()));
  EXPECT_EQ(source->clip(), tick.get());
}

TEST_F(BtnClickEventTest, AGoneSourceIsMadeAgain) {
  BtnClickEvent* click = MakeButton("ok", {0, 0}, tick.get());
  Object::Destroy(GameObject::Find("ClickSoundObj"));
  // Destroy takes effect with the frame, so the object is gone only after this step.
  Step();
  ASSERT_EQ(SourceObjects(), 0);
  // The next click finds it gone and makes a new one.
  Tap(Center(click->button()->GetComponent<RectTransform>()));
  ASSERT_EQ(SourceObjects(), 1);
  EXPECT_TRUE(Source()->isPlaying());
  Steps(3);
  Object::Destroy(GameObject::Find("ClickSoundObj"));
  Step();
  // As does the next click component's creation.
  MakeButton("other", {0, 200}, tock.get());
  // Exactly one object shows that creation replaced the missing source, and the clip shows that
  // the new button supplied it.
  ASSERT_EQ(SourceObjects(), 1);
  EXPECT_EQ(Source()->clip(), tock.get());
}

}  // namespace
}  // namespace vexora
