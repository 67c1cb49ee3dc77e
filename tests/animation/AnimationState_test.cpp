/*
 * Steps an AnimationState by hand and checks which events it raises, in what order, and what pose
 * it gives. The fixture's listeners write into one journal, and Take returns and empties it, so
 * each comparison sees only what happened since the last Take. Update moves time and raises
 * events, while Pose writes the result to the skeleton. The expected numbers rest on the arm
 * skeleton: walk lasts 1 s with step events at 0 and 0.5, attack lasts 0.4 s and idle 0.5 s.
 */
#include "vexora/animation/AnimationState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "SkeletonFixture.h"
#include "vexora/animation/Skeleton.h"
#include "vexora/core/LogCapture.h"

namespace vexora {
namespace {

using Journal = std::vector<std::string>;

class AnimationStateTest : public ::testing::Test {
 protected:
  AnimationStateTest()
      : data_(test::ArmSkeleton()),
        state_data_(std::make_shared<AnimationStateData>(data_)),
        state_(state_data_),
        skeleton_(data_) {
    // The lambda keeps the bare pointer, which is fine for the string literals passed below.
    auto note = [this](const char* what) {
      return [this, what](TrackEntry& e) { j.push_back(std::string(what) + " " + e.animation().name); };
    };
    state_.onStart = note("start");
    state_.onInterrupt = note("interrupt");
    state_.onEnd = note("end");
    state_.onDispose = note("dispose");
    state_.onComplete = note("complete");
    state_.onEvent = [this](TrackEntry& e, const SkeletonEvent& ev) {
      j.push_back("event " + e.animation().name + " " + ev.data->name);
    };
  }
  // Poses the skeleton from the state, as a frame does.
  void Pose() {
    // Starting from the setup pose lets a bone that nothing keys any more fall back to its default
    // instead of keeping the last frame's value.
    skeleton_.SetToSetupPose();
    state_.Apply(skeleton_);
    skeleton_.UpdateWorldTransform();
  }
  const Bone& bone(const char* name) { return *skeleton_.FindBone(name); }
  Journal Take() { return std::exchange(j, {}); }

  // Has to stay the first member: state_data_ and skeleton_ are built from it, and members are
  // initialised in order of declaration.
  std::shared_ptr<const SkeletonData> data_;
  std::shared_ptr<AnimationStateData> state_data_;
  AnimationState state_;
  Skeleton skeleton_;
  Journal j;
};

TEST_F(AnimationStateTest, SetReplacesAndEventsComeInOrder) {
  TrackEntry* walk = state_.SetAnimation(0, "walk", true);
  ASSERT_TRUE(walk);
  EXPECT_EQ(state_.GetCurrent(0), walk);
  EXPECT_EQ(Take(), (Journal{"start walk"}));
  state_.Update(0.1f);
  EXPECT_EQ(Take(), (Journal{"event walk step"}));  // the event at time 0 fires on the first step
  // With no mix set, walk ends at once, but only after attack has started.
  TrackEntry* attack = state_.SetAnimation(0, "attack", false);
  EXPECT_EQ(Take(), (Journal{"interrupt walk", "start attack", "end walk", "dispose walk"}));
  EXPECT_EQ(state_.GetCurrent(0), attack);
  state_.Update(0.25f);
  EXPECT_EQ(Take(), (Journal{"event attack hit"}));
  // The time is now 0.45, past attack's end at 0.4.
  state_.Update(0.2f);
  EXPECT_EQ(Take(), (Journal{"complete attack"}));
  state_.Update(1.0f);  // a finished one-shot holds its last pose quietly
  EXPECT_EQ(Take(), Journal{});
  EXPECT_EQ(state_.GetCurrent(0), attack);
  state_.ClearTrack(0);
  EXPECT_EQ(Take(), (Journal{"end attack", "dispose attack"}));
  EXPECT_EQ(state_.GetCurrent(0), nullptr);
}

TEST_F(AnimationStateTest, LoopCompletesAfterEveryLoopWithThatLoopsEventsFirst) {
  state_.SetAnimation(0, "walk", true);
  Take();
  // Both ends of the step count: the events at 0 and at 0.5 are raised.
  state_.Update(0.5f);
  EXPECT_EQ(Take(), (Journal{"event walk step", "event walk step"}));
  state_.Update(0.5f);  // lands on the loop's end: complete, then the next loop's time-0 event
  EXPECT_EQ(Take(), (Journal{"complete walk", "event walk step"}));
  // Time runs from 1.0 to 3.0. The event at 1.0 was raised by the step before, so this one begins
  // with the event at 1.5.
  state_.Update(2.0f);  // two whole loops in one step
  EXPECT_EQ(Take(), (Journal{"event walk step", "complete walk", "event walk step", "event walk step",
                             "complete walk", "event walk step"}));
  EXPECT_NEAR(state_.GetCurrent(0)->animationTime(), 0, 1e-5f);
}

TEST_F(AnimationStateTest, QueuedEntryStartsWhenThePreviousEnds) {
  state_.SetAnimation(0, "attack", false);
  TrackEntry* walk = state_.AddAnimation(0, "walk", true, 0);
  ASSERT_TRUE(walk);
  EXPECT_FLOAT_EQ(walk->delay, 0.4f);  // the end of attack
  EXPECT_EQ(state_.GetCurrent(0)->next(), walk);
  Take();
  state_.Update(0.3f);
  EXPECT_EQ(Take(), (Journal{"event attack hit"}));
  // Time reaches 0.5: attack completes at 0.4, and walk plays the other 0.1 within the same
  // Update, which fires its time-0 event too.
  state_.Update(0.2f);
  EXPECT_EQ(Take(), (Journal{"complete attack", "interrupt attack", "start walk", "end attack", "dispose attack",
                             "event walk step"}));
  EXPECT_EQ(state_.GetCurrent(0), walk);
  EXPECT_NEAR(walk->trackTime(), 0.1f, 1e-5f);  // the step's rest carries over
}

TEST_F(AnimationStateTest, AQueueOfThreePlaysInTurn) {
  state_.SetAnimation(0, "attack", false);
  state_.AddAnimation(0, "idle", false, 0);   // at 0.4
  state_.AddAnimation(0, "attack", false, 0);  // 0.5 after idle starts
  Take();
  // Attack ends at 0.4, so idle is 0.05 s in.
  state_.Update(0.45f);
  EXPECT_EQ(state_.GetCurrent(0)->animation().name, "idle");
  ASSERT_TRUE(state_.GetCurrent(0)->next());
  EXPECT_EQ(state_.GetCurrent(0)->next()->animation().name, "attack");
  Take();
  // Idle would reach 0.55 but ends at 0.5, which leaves 0.05 s for the second attack, too little
  // for its hit event.
  state_.Update(0.5f);
  EXPECT_EQ(Take(), (Journal{"complete idle", "interrupt idle", "start attack", "end idle", "dispose idle"}));
  EXPECT_NEAR(state_.GetCurrent(0)->trackTime(), 0.05f, 1e-5f);
}

// A delay of 0 is worked out from the entry before, here 2.0 - 0.25 = 1.75, and adding an entry
// leaves the current one playing.
TEST_F(AnimationStateTest, QueueDelayCountsFromTheEndOfTheLoopMinusTheMix) {
  state_data_->SetMix("walk", "attack", 0.25f);
  TrackEntry* walk = state_.SetAnimation(0, "walk", true);
  state_.Update(1.5f);
  TrackEntry* attack = state_.AddAnimation(0, "attack", false, 0);
  EXPECT_FLOAT_EQ(attack->mixDuration, 0.25f);
  EXPECT_FLOAT_EQ(attack->delay, 1.75f);  // end of the second loop (2.0) less the crossfade
  TrackEntry* idle = state_.AddAnimation(0, "idle", false, 0.1f);
  EXPECT_FLOAT_EQ(idle->delay, 0.1f);  // a positive delay is taken as given
  EXPECT_EQ(state_.GetCurrent(0), walk);
}

TEST_F(AnimationStateTest, SetOverAQueueDisposesTheQueuedEntries) {
  state_.SetAnimation(0, "walk", true);
  state_.AddAnimation(0, "attack", false, 0);
  Take();
  // The queued attack never started, so it gets a dispose with no interrupt or end, and gets it
  // before walk is ended.
  state_.SetAnimation(0, "idle", false);
  EXPECT_EQ(Take(), (Journal{"interrupt walk", "start idle", "dispose attack", "end walk", "dispose walk"}));
}

TEST_F(AnimationStateTest, CrossfadeBlendsPosesAndEndsTheOldEntryWhenDone) {
  state_data_->SetMix("walk", "idle", 0.2f);
  TrackEntry* walk = state_.SetAnimation(0, "walk", true);
  state_.Update(0.5f);
  Pose();
  EXPECT_NEAR(bone("arm").rotation, 45, 1e-3f);  // halfway from 0 to 90
  // Because this pair has a mix time, walk is not ended yet but stays reachable through mixingFrom
  // while it fades.
  TrackEntry* idle = state_.SetAnimation(0, "idle", false);
  EXPECT_FLOAT_EQ(idle->mixDuration, 0.2f);
  EXPECT_EQ(idle->mixingFrom(), walk);
  Take();
  state_.Update(0.1f);
  EXPECT_EQ(Take(), Journal{});
  // Half of the 0.2 s mix has passed, so the rotation is 54 + (180 - 54) * 0.5 = 117 and the scale
  // 1 + (2 - 1) * 0.5 = 1.5.
  Pose();
  // walk at 0.6 s: 54 degrees, scale 1; idle: 180 degrees, scale 2; half mixed.
  EXPECT_NEAR(bone("arm").rotation, 117, 1e-3f);
  EXPECT_NEAR(bone("arm").scaleX, 1.5f, 1e-5f);
  const float rad = 117.0f * 3.14159265f / 180.0f;
  // The arm starts at x = 10 and the hand lies 20 along it, so at scale 1.5 the hand is 30 away.
  EXPECT_NEAR(bone("hand").worldX, 10 + 30 * std::cos(rad), 1e-3f);
  EXPECT_NEAR(bone("hand").worldY, 30 * std::sin(rad), 1e-3f);
  state_.Update(0.1f);
  EXPECT_EQ(Take(), (Journal{"end walk", "dispose walk"}));
  EXPECT_EQ(idle->mixingFrom(), nullptr);
  Pose();
  // Idle alone now: at 180 degrees and scale 2 the hand is 40 to the left of the arm, 10 - 40 =
  // -30.
  EXPECT_NEAR(bone("hand").worldX, -30, 1e-3f);
  EXPECT_NEAR(bone("hand").worldY, 0, 1e-3f);
}

TEST_F(AnimationStateTest, DefaultMixAppliesToPairsWithoutTheirOwn) {
  state_data_->defaultMix = 0.3f;
  // A mix of 0 set for a pair is a setting of its own and wins over the default of 0.3.
  state_data_->SetMix("walk", "idle", 0);
  state_.SetAnimation(0, "walk", true);
  EXPECT_FLOAT_EQ(state_.SetAnimation(0, "attack", false)->mixDuration, 0.3f);
  // Drops the running crossfade, so that the second half starts from an empty track.
  state_.ClearTrack(0);
  state_.SetAnimation(0, "walk", true);
  Take();
  EXPECT_FLOAT_EQ(state_.SetAnimation(0, "idle", false)->mixDuration, 0);
  EXPECT_EQ(Take(), (Journal{"interrupt walk", "start idle", "end walk", "dispose walk"}));
}

TEST_F(AnimationStateTest, ClearDuringACrossfadeEndsTheFadingEntryFirst) {
  state_data_->defaultMix = 0.5f;
  state_.SetAnimation(0, "walk", true);
  state_.Update(0.1f);
  state_.SetAnimation(0, "idle", false);
  state_.AddAnimation(0, "attack", false, 0);
  Take();
  // Three entries hang on the track: walk fading out, idle playing and attack queued. They go in
  // that order, and attack has no end because it never started.
  state_.ClearTrack(0);
  EXPECT_EQ(Take(), (Journal{"end walk", "dispose walk", "end idle", "dispose idle", "dispose attack"}));
  Pose();
  EXPECT_NEAR(bone("arm").rotation, 0, 1e-5f);  // back to the setup pose
}

TEST_F(AnimationStateTest, TrackEndClearsTheTrack) {
  TrackEntry* attack = state_.SetAnimation(0, "attack", false);
  // Shorter than attack's 0.4 s, so the track is cleared before the animation finishes and no
  // complete is raised.
  attack->trackEnd = 0.3f;
  Take();
  state_.Update(0.35f);
  EXPECT_EQ(Take(), (Journal{"event attack hit", "end attack", "dispose attack"}));
  EXPECT_EQ(state_.GetCurrent(0), nullptr);
}

TEST_F(AnimationStateTest, SteppedLinearColourAndAttachmentKeysPose) {
  state_.SetAnimation(0, "attack", false);
  state_.Update(0.1f);
  Pose();
  EXPECT_NEAR(bone("arm").worldY, 0, 1e-5f);  // the stepped key holds y = 0 until 0.2
  EXPECT_EQ(skeleton_.FindSlot("fist")->attachment, 0);
  // The time is now 0.3, past the stepped keys at 0.2.
  state_.Update(0.2f);
  Pose();
  EXPECT_NEAR(bone("arm").worldY, 10, 1e-5f);
  EXPECT_NEAR(bone("hand").worldY, 10, 1e-5f);
  EXPECT_EQ(skeleton_.FindSlot("fist")->attachment, 1);  // "closed"
  const Color c = skeleton_.FindSlot("fist")->color;    // 3/4 of the way to (1, 0, 0, 0.5)
  // The colour runs linearly over attack's 0.4 s, so 0.3 s is 3/4: green goes from 1 to 0.25 and
  // alpha from 1 to 1 - 0.5 * 0.75 = 0.625.
  EXPECT_NEAR(c.g, 0.25f, 1e-5f);
  EXPECT_NEAR(c.a, 0.625f, 1e-5f);
}

TEST_F(AnimationStateTest, HigherTracksOverrideOnlyWhatTheyKey) {
  state_.SetAnimation(0, "walk", true);
  state_.SetAnimation(1, "attack", false);
  // Attack is over at 0.4 but holds its last pose, so it still sets y at 0.5.
  state_.Update(0.5f);
  Pose();
  EXPECT_NEAR(bone("arm").rotation, 45, 1e-3f);  // from walk on track 0
  EXPECT_NEAR(bone("arm").y, 10, 1e-5f);         // from attack on track 1
  EXPECT_EQ(state_.trackCount(), 2);
}

TEST_F(AnimationStateTest, TimeScalesAndDelayOnAnEmptyTrack) {
  // On an empty track the entry becomes current and raises its start at once, while its delay is
  // still to run.
  TrackEntry* attack = state_.AddAnimation(0, "attack", false, 0.5f);
  EXPECT_EQ(Take(), (Journal{"start attack"}));
  attack->timeScale = 2;
  state_.Update(0.2f);  // 0.4 of the 0.5 s delay, at double speed
  EXPECT_EQ(Take(), Journal{});
  EXPECT_FLOAT_EQ(attack->trackTime(), 0);
  state_.timeScale = 0.5f;
  // Both scales multiply: 0.4 * 0.5 * 2 = 0.4, of which 0.1 was still owed to the delay.
  state_.Update(0.4f);  // 0.4 scaled: 0.1 pays the delay, 0.3 plays
  EXPECT_EQ(Take(), (Journal{"event attack hit"}));
  EXPECT_NEAR(attack->trackTime(), 0.3f, 1e-5f);
}

TEST_F(AnimationStateTest, ListenersMayCallBackIntoTheState) {
  TrackEntry* attack = state_.SetAnimation(0, "attack", false);
  TrackEntry* disposed = nullptr;
  // This handler runs before the state's own onComplete, yet the journal has "complete attack"
  // ahead of "interrupt attack": events caused inside a listener wait until the current one has
  // been delivered.
  attack->onComplete = [&](TrackEntry&) { state_.SetAnimation(0, "walk", true); };
  attack->onDispose = [&](TrackEntry& e) { disposed = &e; };
  Take();
  state_.Update(0.5f);
  EXPECT_EQ(Take(), (Journal{"event attack hit", "complete attack", "interrupt attack", "start walk", "end attack",
                             "dispose attack"}));
  EXPECT_EQ(disposed, attack);
  EXPECT_EQ(disposed->animation().name, "attack");  // still readable until the next Update
  EXPECT_EQ(state_.GetCurrent(0)->animation().name, "walk");
}

// A failed lookup returns null and leaves the track as it was, and the two failing calls produce
// one error line between them.
TEST_F(AnimationStateTest, UnknownAnimationLogsOnceAndGivesNoEntry) {
  LogCapture log;
  TrackEntry* walk = state_.SetAnimation(0, "walk", true);
  EXPECT_EQ(state_.SetAnimation(0, "fly", true), nullptr);
  EXPECT_EQ(state_.AddAnimation(0, "fly", true, 0), nullptr);
  EXPECT_EQ(state_.GetCurrent(0), walk);
  EXPECT_EQ(log.Lines(LogLevel::Error), (std::vector<std::string>{"skeleton 'arm' has no animation 'fly'"}));
}

TEST_F(AnimationStateTest, EntryListenerListsRunAfterTheHandlerAndBeforeTheState) {
  TrackEntry* walk = state_.SetAnimation(0, "walk", true);
  Take();
  walk->onComplete = [this](TrackEntry&) { j.push_back("handler"); };
  // Declared ahead of the lambda, which captures it by reference and reads it only when raised,
  // after Add has stored the token.
  EventToken once = 0;
  once = walk->completeEvent.Add([&](TrackEntry& e) {
    e.completeEvent.Remove(once);  // a one-shot hook removing itself while raised
    j.push_back("once");
  });
  // Sits between two other listeners to show that an exception is logged and does not keep the
  // later ones from running.
  walk->completeEvent.Add([](TrackEntry&) { throw std::runtime_error("boom"); });
  walk->completeEvent.Add([this](TrackEntry&) { j.push_back("always"); });
  LogCapture log;
  state_.onEvent = nullptr;  // only the completes matter here

  // Crosses the end of walk's loop once, so there is one round of completes.
  state_.Update(1.05f);
  EXPECT_EQ(Take(), (Journal{"handler", "once", "always", "complete walk"}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "animation listener threw: boom"));
  // Time reaches 2.05, a second loop end; the one-shot hook is gone by now.
  state_.Update(1.0f);
  EXPECT_EQ(Take(), (Journal{"handler", "always", "complete walk"}));

  // The entry's own end and dispose listeners are called before the state's, just as with
  // complete.
  walk->endEvent.Add([this](TrackEntry& e) { j.push_back("end listener " + e.animation().name); });
  walk->disposeEvent.Add([this](TrackEntry&) { j.push_back("dispose listener"); });
  state_.ClearTrack(0);
  EXPECT_EQ(Take(), (Journal{"end listener walk", "end walk", "dispose listener", "dispose walk"}));
}

}  // namespace
}  // namespace vexora
