/*
 * Drives the skeleton animation helpers with a tiny figure whose arm angle reveals which animation
 * is showing. The fixture puts the same parsed data on a scene skeleton and a UI skeleton, and the
 * tests advance time in fixed steps between playing, queueing and checking. Events are counted or
 * written to the fixture's journal, so both their number and their order can be compared. The last
 * tests cover alpha fades, events added to animation clips, and the play time of particle effects.
 */
#include "vexora/utils/UtilsExtendSkeleton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "vexora/animation/AnimationClip.h"
#include "vexora/animation/AnimationState.h"
#include "vexora/animation/Skeleton.h"
#include "vexora/animation/SkeletonAnimation.h"
#include "vexora/animation/SkeletonData.h"
#include "vexora/animation/SkeletonGraphic.h"
#include "vexora/core/GameObject.h"
#include "vexora/render/ParticleSystem.h"
#include "vexora/tween/TweenManager.h"
#include "vexora/ui/RectTransform.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

// One bone whose rotation tells the animations apart: "walk" turns it from
// 0 to 90 degrees in 1 s, "idle" holds 180, "die" lasts 2 s at 45.
constexpr const char* kFigure = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root"}],
  "animations": {
    "walk": {"duration": 1, "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}},
    "idle": {"duration": 0.5, "bones": {"arm": {"rotate": [{"time": 0, "angle": 180}]}}},
    "die": {"duration": 2, "bones": {"arm": {"rotate": [{"time": 0, "angle": 45}]}}}
  }
})";

class UtilsExtendSkeletonTest : public test::EngineFixture {
 protected:
  UtilsExtendSkeletonTest() {
    std::string error;
    data_ = SkeletonData::Parse(kFigure, "figure", &error);
    // A constructor cannot use the ASSERT macros, which return from the function, so a parse
    // failure is recorded here and the setup goes on.
    EXPECT_TRUE(data_) << error;
    hero = GameObject::Create("hero")->AddComponent<SkeletonAnimation>();
    hero->SetSkeletonData(data_);
    // A default mix other than zero is what separates the blending calls from the immediate ones.
    // It is set for the hero alone.
    hero->stateData()->defaultMix = 0.5f;
    GameObject* ui = GameObject::Create("portrait");
    ui->AddComponent<RectTransform>();
    portrait = ui->AddComponent<SkeletonGraphic>();
    portrait->SetSkeletonData(data_);
  }
  float ArmRotation(SkeletonAnimation* s) { return s->skeleton()->FindBone("arm")->rotation; }
  // Notes each event of the entry in the journal.
  void Watch(TrackEntry* e, const std::string& name) {
    // The name is captured by value because the handlers run long after the reference passed to
    // Watch may have expired.
    e->startEvent.Add([this, name](TrackEntry&) { j.push_back("start " + name); });
    e->endEvent.Add([this, name](TrackEntry&) { j.push_back("end " + name); });
    e->completeEvent.Add([this, name](TrackEntry&) { j.push_back("complete " + name); });
  }

  std::shared_ptr<const SkeletonData> data_;
  SkeletonAnimation* hero = nullptr;
  SkeletonGraphic* portrait = nullptr;
};

// The track end of a looping entry: a time so large that the entry does not run out by itself.
constexpr float kLargest = std::numeric_limits<float>::max();

TEST_F(UtilsExtendSkeletonTest, PlayModesSetLoopTrackEndAndMix) {
  struct Case {
    const char* mode;
    bool loop;
    float trackEnd;  // < 0: the animation's end (0.5 for idle)
    float mix;       // after a running walk, with the default mix of 0.5
  };
  const std::vector<Case> cases = {
      {"Play", false, -1, 0.5f},         {"PlayImmediate", false, -1, 0},
      {"PlayImmediateLoop", true, kLargest, 0}, {"PlayLoop", true, kLargest, 0.5f},
  };
  for (const Case& c : cases) {
    // Each case begins with walk already running, because a mix duration matters when there is an
    // entry to fade from.
    UtilsExtend::PlayLoop(*hero, "walk");
    Step(0.1);
    // Compared as std::string, since == on two C strings would compare their addresses.
    const std::string mode = c.mode;
    TrackEntry* e = mode == "Play"            ? UtilsExtend::Play(*hero, "idle")
                    : mode == "PlayImmediate" ? UtilsExtend::PlayImmediate(*hero, "idle")
                    : mode == "PlayLoop"      ? UtilsExtend::PlayLoop(*hero, "idle")
                                              : UtilsExtend::PlayImmediateLoop(*hero, "idle");
    ASSERT_NE(e, nullptr) << mode;
    EXPECT_EQ(hero->state()->GetCurrent(0), e) << mode;
    EXPECT_EQ(e->loop, c.loop) << mode;
    // A negative value in the table stands for idle's own duration of 0.5 s, the end of a single
    // play.
    EXPECT_EQ(e->trackEnd, c.trackEnd < 0 ? 0.5f : c.trackEnd) << mode;
    EXPECT_EQ(e->mixDuration, c.mix) << mode;
  }
}

TEST_F(UtilsExtendSkeletonTest, PlayImmediateSwitchesWithoutABlendWhilePlayBlends) {
  UtilsExtend::PlayLoop(*hero, "walk");
  Step(0.5);  // walk at 45 degrees
  // With a mix of zero the next step already shows idle's full 180 degrees, and no earlier entry
  // is left fading out.
  UtilsExtend::PlayImmediate(*hero, "idle");
  Step(0.1);
  EXPECT_FLOAT_EQ(ArmRotation(hero), 180);
  EXPECT_EQ(hero->state()->GetCurrent(0)->mixingFrom(), nullptr);

  UtilsExtend::PlayLoop(*hero, "walk");
  Step(0.1);
  TrackEntry* idle = UtilsExtend::Play(*hero, "idle");
  Step(0.1);
  // Still fading from walk: the arm is between walk's pose and 180.
  EXPECT_EQ(idle->mixingFrom() != nullptr, true);
  // The last step covers 0.1 s of a 0.5 s mix. Walk alone would stand at 18 degrees after its 0.2
  // s and idle at 180, so the wide range rules out both pure poses without fixing the blended
  // angle.
  EXPECT_GT(ArmRotation(hero), 20);
  EXPECT_LT(ArmRotation(hero), 170);
}

TEST_F(UtilsExtendSkeletonTest, PlayCallsTheEndCallbackOnceAfterOnePlay) {
  int ends = 0;
  UtilsExtend::Play(*hero, "die", [&](TrackEntry& e) {
    ++ends;
    j.push_back("ended " + e.animation().name);
  });
  Steps(99, 0.02);  // 1.98 s
  EXPECT_EQ(ends, 0);
  // Two steps reach 2.02 s, clearly past die's 2 s, so the check does not depend on how the small
  // steps add up at exactly 2 s.
  Steps(2, 0.02);
  EXPECT_EQ(ends, 1);
  // A finished single play leaves the track empty instead of holding its last pose as the current
  // entry.
  EXPECT_EQ(hero->state()->GetCurrent(0), nullptr);
  // Another two seconds, enough for a whole further play, show that the callback is not repeated.
  Steps(100, 0.02);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(j, (test::Journal{"ended die"}));
}

TEST_F(UtilsExtendSkeletonTest, LoopingEntriesEndOnlyWhenReplaced) {
  TrackEntry* walk = UtilsExtend::PlayLoop(*hero, "walk");
  int ends = 0;
  UtilsExtend::OnEnd(walk, [&] { ++ends; });
  Steps(250, 0.02);  // five loops
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(hero->state()->GetCurrent(0), walk);
  UtilsExtend::PlayImmediate(*hero, "idle");
  // The replaced entry ends during an update, not inside the call that replaces it, so a frame has
  // to pass before the count is read. Without a mix one frame is enough.
  Step();
  EXPECT_EQ(ends, 1);
}

TEST_F(UtilsExtendSkeletonTest, OneShotHooksFireOnceEvenOnALoop) {
  TrackEntry* walk = UtilsExtend::PlayImmediateLoop(*hero, "walk");
  int completes = 0, starts = 0, interrupts = 0, disposes = 0;
  UtilsExtend::OnComplete(walk, [&] { ++completes; });
  // A handler added directly to the event stays attached and serves as the yardstick: 160 steps
  // are 3.2 s, so it runs at 1, 2 and 3 s, while the one-shot hook above counts once.
  walk->completeEvent.Add([this](TrackEntry&) { j.push_back("every loop"); });
  Steps(160, 0.02);  // three loops and more
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(j.size(), 3u);

  // Hooks on an entry queued behind: start when it begins, interrupt and
  // dispose when it is replaced.
  TrackEntry* idle = UtilsExtend::PlayLoopDelay(*hero, "idle");
  // Added while idle is still waiting in the queue, so its start has not yet been announced.
  UtilsExtend::OnStart(idle, [&] { ++starts; });
  UtilsExtend::OnInterrupt(idle, [&] { ++interrupts; });
  UtilsExtend::OnDispose(idle, [&] { ++disposes; });
  // Walk is 3.2 s in, so its next loop ends 0.8 s from now, well within these 1.2 s.
  Steps(60, 0.02);
  EXPECT_EQ(hero->state()->GetCurrent(0), idle);
  EXPECT_EQ(starts, 1);
  // No frame runs between these calls and the checks, so idle's interrupt and dispose notices
  // arrive during the calls themselves.
  UtilsExtend::PlayImmediate(*hero, "die");
  UtilsExtend::PlayImmediate(*hero, "die");
  EXPECT_EQ(interrupts, 1);
  EXPECT_EQ(disposes, 1);

  UtilsExtend::OnComplete(nullptr, [] {});  // a missing entry is ignored
}

TEST_F(UtilsExtendSkeletonTest, PlayDelayQueuesBehindTheCurrentAnimation) {
  TrackEntry* die = UtilsExtend::Play(*hero, "die");
  // Play has already started die by now, which is why the journal holds no "start die" and begins
  // with idle's start.
  Watch(die, "die");
  int idleEnds = 0;
  TrackEntry* idle = UtilsExtend::PlayDelay(*hero, "idle", [&](TrackEntry&) { ++idleEnds; });
  Watch(idle, "idle");
  EXPECT_EQ(die->next(), idle);
  // The track end is measured from idle's own start, so the 2 s spent waiting behind die do not
  // count towards it.
  EXPECT_EQ(idle->trackEnd, 0.5f);
  EXPECT_FALSE(idle->loop);
  Steps(50, 0.02);
  EXPECT_EQ(hero->state()->GetCurrent(0), die);  // 1 s in: die still plays
  // Now 3 s in: die's 2 s and idle's 0.5 s both fit, so the track has run empty.
  Steps(100, 0.02);
  EXPECT_EQ(hero->state()->GetCurrent(0), nullptr);
  EXPECT_EQ(idleEnds, 1);
  // die hands over to idle (crossfading out, so it ends after the fade),
  // and idle ends after its one play.
  EXPECT_EQ(j.front(), "start idle");
  EXPECT_EQ(j.back(), "end idle");
  // Searched for instead of compared at a fixed place, because the moment die ends depends on the
  // length of the fade.
  EXPECT_NE(std::find(j.begin(), j.end(), "end die"), j.end());
}

TEST_F(UtilsExtendSkeletonTest, InterfaceFormsAndAnimationName) {
  // A track without a current entry gives an empty name, and so does track 3, which has not been
  // used.
  EXPECT_EQ(UtilsExtend::AnimationName(*portrait), "");
  EXPECT_EQ(UtilsExtend::AnimationName(*portrait, 3), "");
  // Track 1 is independent of the default track, whose name stays empty.
  UtilsExtend::PlayLoop(*portrait, "walk", 1);
  EXPECT_EQ(UtilsExtend::AnimationName(*portrait, 1), "walk");
  EXPECT_EQ(UtilsExtend::AnimationName(*portrait), "");
  // The empty braces pass no end callback, so that the track index after it can be given.
  TrackEntry* die = UtilsExtend::PlayDelay(*portrait, "die", {}, 1);
  EXPECT_EQ(UtilsExtend::AnimationName(*portrait, 1), "walk");  // queued, not current
  EXPECT_EQ(die->trackIndex(), 1);

  EXPECT_EQ(UtilsExtend::Play(*portrait, "fly"), nullptr);  // the runtime logs the name
  GameObject* empty = GameObject::Create("empty");
  empty->AddComponent<RectTransform>();
  // This component never receives skeleton data. The call returns null and the log names both the
  // object and the animation.
  EXPECT_EQ(UtilsExtend::PlayLoop(*empty->AddComponent<SkeletonGraphic>(), "walk"), nullptr);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "skeleton 'empty' has no data to play 'walk'"));
}

TEST_F(UtilsExtendSkeletonTest, DoFadeMovesTheSkeletonAlpha) {
  UtilsExtend::DoFade(*hero, 0.0f, 0.5f);
  UtilsExtend::DoFade(*portrait, 0.25f, 0.5f);
  // 0.1 s into a fade of 0.5 s the alpha must lie strictly between its start and its target.
  Step(0.1);
  EXPECT_GT(hero->color().a, 0.0f);
  EXPECT_LT(hero->color().a, 1.0f);
  // Brings the total to 0.7 s, past the end of both fades, so the exact targets can be compared.
  Steps(30, 0.02);
  EXPECT_FLOAT_EQ(hero->color().a, 0.0f);
  EXPECT_FLOAT_EQ(portrait->skeletonColor().a, 0.25f);
  EXPECT_FLOAT_EQ(hero->color().r, 1.0f);

  // The component is the target: killing its tweens stops the fade.
  Tween again = UtilsExtend::DoFade(*hero, 1.0f, 1.0f);
  // The count is 1 because the hero's earlier fade has finished and is no longer among its tweens.
  EXPECT_EQ(TweenManager::Kill(hero), 1);
  EXPECT_FALSE(again.IsActive());
}

TEST(UtilsExtendClipEvents, AddClipsEventReplacesAnEventAtTheSameTimeOrAddsOne) {
  // Builds a clip of length 2 with an event named "Old" at each given time, so that a replaced
  // event can be told from one left alone.
  auto clip = [](std::vector<float> times) {
    auto c = std::make_unique<AnimationClip>("swing");
    c->length = 2;
    std::vector<AnimationEvent> events;
    for (float t : times) events.push_back({t, "Old", ""});
    c->SetEvents(events);
    return c;
  };
  auto one = clip({1.0f});
  // Without a position the event goes to the middle of the clip: half of length 2 is 1.0, where
  // "Old" already stands and is replaced.
  const auto replaced = UtilsExtend::AddClipsEvent(*one, "OnHit");
  ASSERT_TRUE(replaced);
  EXPECT_FLOAT_EQ(replaced->time, 1.0f);
  ASSERT_EQ(one->events().size(), 1u);
  EXPECT_EQ(one->events()[0].functionName, "OnHit");

  auto quarter = clip({1.0f});
  // The position is a fraction of the length, so 0.25 means 0.5 s. Nothing stands there, so an
  // event is added, and it is listed before the one at 1.0.
  const auto added = UtilsExtend::AddClipsEvent(*quarter, "OnHit", 0.25f);
  ASSERT_TRUE(added);
  ASSERT_EQ(quarter->events().size(), 2u);
  EXPECT_FLOAT_EQ(quarter->events()[0].time, 0.5f);
  EXPECT_EQ(quarter->events()[0].functionName, "OnHit");
  EXPECT_EQ(quarter->events()[1].functionName, "Old");

  // Only the first of two events at the time is replaced.
  auto twice = clip({1.0f, 1.0f});
  UtilsExtend::AddClipsEvent(*twice, "OnHit");
  EXPECT_EQ(twice->events()[0].functionName, "OnHit");
  EXPECT_EQ(twice->events()[1].functionName, "Old");

  auto none = clip({});
  // A clip that has no events at all is left as it is and yields no result.
  EXPECT_FALSE(UtilsExtend::AddClipsEvent(*none, "OnHit"));
  EXPECT_TRUE(none->events().empty());
  // An empty function name is refused, and the event set by the first call above survives.
  EXPECT_FALSE(UtilsExtend::AddClipsEvent(*one, ""));
  EXPECT_EQ(one->events()[0].functionName, "OnHit");
}

TEST_F(UtilsExtendSkeletonTest, ParticlePlayLengthOfTheFirstPlayingChild) {
  GameObject* effect = GameObject::Create("effect");
  // 1000 ms is the fallback when no child has a playing particle system.
  EXPECT_EQ(UtilsExtend::GetParticleSystemPlayLongMills(*effect->transform()), 1000);
  GameObject::Create("label", effect->transform());  // no particle system
  // Adds a child whose system is stopped and cleared first, so that its play time comes from
  // Simulate alone. A time of 0 leaves it stopped.
  auto add = [&](const char* name, float time) {
    auto* ps = GameObject::Create(name, effect->transform())->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->Stop();
    ps->Clear();
    if (time > 0) {
      ps->Play();
      ps->Simulate(time);
    }
    return ps;
  };
  // A stopped system is passed over just like the label without one, so the fallback still
  // applies.
  add("idle", 0);
  EXPECT_EQ(UtilsExtend::GetParticleSystemPlayLongMills(*effect->transform()), 1000);
  add("sparks", 1.25f);
  add("smoke", 3.0f);
  // The first playing child in order decides: sparks at 1.25 s gives 1250, although smoke has been
  // playing for longer.
  EXPECT_EQ(UtilsExtend::GetParticleSystemPlayLongMills(*effect->transform()), 1250);
}

}  // namespace
}  // namespace vexora
