/*
 * Plays clips through whole engine frames and by stepping the component directly, and checks which
 * clip events reach another component on the same object. An event names a method and carries a
 * string; the receiver's handlers append what they get to the fixture's journal, so the journal
 * shows both what was delivered and in which order. The shared clip lasts one second, with events
 * at 0, 0.5 and 1, and tests replace those events where they need others. The last test parses
 * clips from JSON and needs no engine.
 */
#include "vexora/animation/Animation.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "vexora/core/ComponentFields.h"
#include "vexora/core/GameObject.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

// Notes every message it gets; a "Stop" argument stops the clip.
class Receiver : public Behaviour {
 public:
  void OnHit(const std::string& arg) {
    journal->push_back("hit " + arg);
    // The entry is written before Stop is called, so the event that stops the clip still shows up
    // in the journal.
    if (arg == "stop") GetComponent<Animation>()->Stop();
  }
  void OnStep(const std::string& arg) { journal->push_back("step " + arg); }
  // Not owned. The handlers use it without a null check, so it has to be set before the first
  // event is sent.
  std::vector<std::string>* journal = nullptr;
};

class AnimationTest : public test::EngineFixture {
 protected:
  AnimationTest() {
    // Clips refer to handlers by plain strings, so each handler is declared here under the exact
    // name that the events use.
    ComponentRegistry::Register<Receiver>("AnimationTestReceiver")
        .Message("OnHit", &Receiver::OnHit)
        .Message("OnStep", &Receiver::OnStep);
    go_ = GameObject::Create("Hero");
    receiver_ = go_->AddComponent<Receiver>();
    receiver_->journal = &j;
    anim_ = go_->AddComponent<Animation>();
    clip_.length = 1;
    // Listed out of time order, 0.5 then 0 then 1, so that reading the events back shows whether
    // the clip sorts them.
    clip_.SetEvents({{0.5f, "OnHit", "mid"}, {0, "OnStep", "start"}, {1, "OnStep", "end"}});
  }
  // gtest builds a new fixture for each test, so the name is taken out again before the next
  // constructor registers it.
  ~AnimationTest() override { ComponentRegistry::Unregister("AnimationTestReceiver"); }

  AnimationClip clip_{"swing"};
  GameObject* go_ = nullptr;
  Receiver* receiver_ = nullptr;
  Animation* anim_ = nullptr;
};

TEST_F(AnimationTest, ClipEventsCanBeReadReplacedAndAdded) {
  ASSERT_EQ(clip_.events().size(), 3u);
  EXPECT_EQ(clip_.events()[0].functionName, "OnStep");  // kept in time order
  // Has the same time as an event already there. The earlier one must stay in front: equal times
  // keep the order in which they were added.
  clip_.AddEvent({0.5f, "OnStep", "second at 0.5"});
  ASSERT_EQ(clip_.events().size(), 4u);
  EXPECT_EQ(clip_.events()[1].stringParameter, "mid");
  EXPECT_EQ(clip_.events()[2].stringParameter, "second at 0.5");
  clip_.SetEvents({});
  EXPECT_TRUE(clip_.events().empty());
}

TEST_F(AnimationTest, PlaysOnStartAndSendsEventsAsTheirTimesPass) {
  anim_->SetClip(&clip_);
  Step(0.25);  // Start plays the clip; the same frame's Update steps it
  EXPECT_TRUE(anim_->isPlaying());
  EXPECT_TRUE(anim_->IsPlaying("swing"));
  EXPECT_EQ(j, (test::Journal{"step start"}));
  Step(0.25);
  EXPECT_EQ(j, (test::Journal{"step start", "hit mid"}));
  // 0.5 + 0.6 overshoots the clip's length of 1, yet the event placed exactly at the end still
  // fires before playback stops.
  Step(0.6);
  EXPECT_EQ(j, (test::Journal{"step start", "hit mid", "step end"}));
  EXPECT_FALSE(anim_->isPlaying());  // played once, stopped at its end
  Step(1);
  EXPECT_EQ(j.size(), 3u);
}

TEST_F(AnimationTest, LoopingClipFiresEachLapsEvents) {
  clip_.wrapMode = ClipWrapMode::Loop;
  anim_->AddClip(&clip_);
  ASSERT_TRUE(anim_->Play("swing"));
  // Covers 0 to 0.4 and fires the event at 0; the one at 0.5 is left for the next step.
  anim_->Step(0.4f);
  anim_->Step(1.2f);  // 0.4 -> 1.6: the rest of lap one, then lap two's start and middle
  EXPECT_EQ(j, (test::Journal{"step start", "hit mid", "step end", "step start", "hit mid"}));
  // 1.6 wraps to 0.6: time() counts within the current lap, not from the start of playback.
  EXPECT_NEAR(anim_->time(), 0.6f, 1e-5f);
  EXPECT_TRUE(anim_->isPlaying());
}

TEST_F(AnimationTest, AHandlerThatStopsDropsTheRestOfTheStep) {
  // Both times lie inside the single step of 0.5 below, so the second event is already due when
  // the first handler stops the clip.
  clip_.SetEvents({{0.2f, "OnHit", "stop"}, {0.3f, "OnStep", "never"}});
  // The clip's own name is "swing", but Play finds it under the name given here.
  anim_->AddClip(&clip_, "attack");
  ASSERT_TRUE(anim_->Play("attack"));
  anim_->Step(0.5f);
  EXPECT_EQ(j, (test::Journal{"hit stop"}));
  EXPECT_FALSE(anim_->isPlaying());
}

TEST_F(AnimationTest, UnknownClipOrUndeclaredMethodIsLogged) {
  EXPECT_FALSE(anim_->Play("dance"));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "animation of 'Hero' has no clip 'dance'"));
  clip_.SetEvents({{0, "Explode", ""}});
  anim_->AddClip(&clip_);
  anim_->Play("swing");
  anim_->Step(0.1f);
  EXPECT_TRUE(j.empty());
  // SendMessage refuses a method nobody declared.
  const auto errors = log_.Lines(LogLevel::Error);
  EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                          [](const std::string& l) { return l.find("Explode") != std::string::npos; }));
}

TEST(AnimationClip, ParsesAndRejects) {
  std::string error;
  auto clip = AnimationClip::Parse(
      R"({"length": 2, "frameRate": 30, "wrapMode": "loop",
          "events": [{"time": 1.5, "functionName": "B"}, {"time": 0.5, "functionName": "A", "stringParameter": "x"}]})",
      "wave", &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_FLOAT_EQ(clip->length, 2);
  EXPECT_FLOAT_EQ(clip->frameRate, 30);
  EXPECT_EQ(clip->wrapMode, ClipWrapMode::Loop);
  // The JSON lists B at 1.5 before A at 0.5, so parsing has to sort just as SetEvents does.
  ASSERT_EQ(clip->events().size(), 2u);
  EXPECT_EQ(clip->events()[0].functionName, "A");
  EXPECT_EQ(clip->events()[0].stringParameter, "x");
  struct Case {
    const char* json;
    const char* says;
  };
  for (Case c : {Case{R"({"length": -1})", "negative"}, Case{R"({"frameRate": 0})", "frameRate"},
                 Case{R"({"length": 1, "events": [{"time": 2, "functionName": "A"}]})", "outside"},
                 Case{R"({"length": 1, "events": [{"time": 0}]})", "functionName"},
                 Case{R"({"length": 1, "wrapMode": "pingpong"})", "pingpong"},
                 Case{R"({"lenght": 1})", "unknown member"}, Case{"[", "not JSON"}}) {
    // The cases share one error string, so each refusal must replace the text left by the one
    // before.
    EXPECT_FALSE(AnimationClip::Parse(c.json, "bad", &error)) << c.json;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace vexora
