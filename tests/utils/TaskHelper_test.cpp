/*
 * Tests the task scheduler frame by frame, together with the escape, drag and audio source helpers
 * of the same component. At sets the clock and ticks the engine once, so a test chooses the exact
 * time reading of each pass and sees which tasks ran in it. Queued tasks, escapeAction and
 * DragDelta are class-wide while the component does the work in its update, which is why the state
 * is reset around each test and why two live components act twice. Input comes from a script of
 * keys and touches that advances with the frames.
 */
#include "vexora/utils/TaskHelper.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "AudioFixture.h"
#include "vexora/audio/AudioClip.h"
#include "vexora/audio/AudioSource.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Time.h"
#include "vexora/input/Input.h"
#include "vexora/input/ScriptedInput.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

using Cell = TaskHelper::GameTaskCell;

// A helper object with the scheduler, the clock at 10.0 s before the first
// frame, and the real-time readings of the passes that ran tasks.
class TaskHelperTest : public test::EngineFixture {
 protected:
  TaskHelperTest() {
    // The static queue and handlers go first, so the new component starts with nothing left from
    // another test.
    TaskHelper::ResetClassState();
    Input::Install(input_);
    helper_ = GameObject::Create("TaskHelper")->AddComponent<TaskHelper>();
    // Waits are counted from the clock reading at the time of queuing, so tests that queue at once
    // have 10.0 s as their base.
    clock().Set(10.0);
  }
  ~TaskHelperTest() override {
    // Uninstalls the scripted input and resets the static handlers, which may hold lambdas
    // referring to locals of the finished test.
    Input::Install(nullptr);
    TaskHelper::ResetClassState();
  }
  // One frame with the clock at `t` seconds.
  void At(double t) {
    // The clock must move before the tick, because the pass reads it while it runs.
    clock().Set(t);
    engine().Tick();
  }
  // The pass's clock reading, as the scheduler sees it.
  static float Now() { return Time::realtimeSinceStartup(); }

  std::shared_ptr<ScriptedInput> input_ = std::make_shared<ScriptedInput>();
  // Not owned: the component belongs to the game object that the constructor created.
  TaskHelper* helper_;
  std::vector<float> runs_;
};

TEST_F(TaskHelperTest, OneShotRunsOnceAtTheFirstPassPastItsDueTime) {
  // The wait is in milliseconds and the due time in seconds: 10.0 + 500 / 1000 = 10.5.
  auto cell = TaskHelper::NewTask(500, [&] { runs_.push_back(Now()); });
  EXPECT_FALSE(cell->roundTask);
  EXPECT_EQ(cell->invokeGap, 0.0f);
  EXPECT_FLOAT_EQ(cell->lastInvokeMills, 10.5f);
  for (double t : {10.2, 10.49, 10.5, 10.6, 11.0}) At(t);
  // The pass at 10.49 is too early and the one at 10.5 runs the task, so the due time itself
  // counts as reached.
  EXPECT_EQ(runs_, std::vector<float>{10.5f});
  EXPECT_EQ(TaskHelper::queuedCount(), 0);
}

TEST_F(TaskHelperTest, RoundTaskReschedulesFromThePassReading) {
  auto cell = TaskHelper::NewRoundTask(100, [&](Cell&) { runs_.push_back(Now()); });
  EXPECT_TRUE(cell->roundTask);
  EXPECT_FLOAT_EQ(cell->invokeGap, 0.1f);
  std::vector<float> due;
  for (double t : {10.05, 10.12, 10.19, 10.25, 10.30}) {
    At(t);
    due.push_back(cell->lastInvokeMills);
  }
  // The first due time is 10.1, so 10.05 is early and 10.12 runs. The next due time is 10.12 + 0.1
  // = 10.22, not 10.2, so 10.19 is early and 10.25 runs. A late pass therefore shifts the later
  // runs instead of being caught up.
  EXPECT_EQ(runs_, (std::vector<float>{10.12f, 10.25f}));
  EXPECT_FLOAT_EQ(due[1], 10.22f);
  EXPECT_FLOAT_EQ(due[3], 10.35f);
  EXPECT_EQ(TaskHelper::queuedCount(), 1);
}

TEST_F(TaskHelperTest, ZeroAndNegativeWaitsAndZeroGaps) {
  int plain = 0, negative = 0, zero_gap = 0;
  TaskHelper::NewTask([&] { ++plain; });  // due exactly at the pass's reading
  // Due at 9.75, already past, which behaves like no wait at all.
  TaskHelper::NewTask(-250, [&] { ++negative; });
  TaskHelper::NewRoundTask(0, [&](Cell&) { ++zero_gap; });
  At(10.0);
  EXPECT_EQ(plain, 1);
  EXPECT_EQ(negative, 1);
  // The clock stands still between these two passes, yet the round task runs in both.
  At(10.0);
  At(10.01);
  EXPECT_EQ(plain, 1);
  EXPECT_EQ(zero_gap, 3);  // once per pass, however small the gap
}

TEST_F(TaskHelperTest, TasksQueuedByCallbacksWaitForTheNextPass) {
  std::vector<std::string> order;
  TaskHelper::NewTask([&] {
    order.push_back("first");
    // This task is already due when it is queued, so only the rule that a pass leaves out newly
    // added tasks keeps it from running at once.
    TaskHelper::NewTask([&] { order.push_back("queued inside"); });
  });
  TaskHelper::NewTask([&] { order.push_back("second"); });
  At(10.0);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  At(10.0);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "queued inside"}));
  EXPECT_EQ(TaskHelper::queuedCount(), 0);
}

TEST_F(TaskHelperTest, CancelFromInsideStopsTheRepetitionAndLeavesAtTheNextPass) {
  int calls = 0;
  TaskHelper::NewRoundTask(0, [&](Cell& self) {
    // Cancel only marks the cell; removal is left to the next pass, so the queue is not changed
    // from inside the callback.
    if (++calls == 2) self.Cancel();
  });
  At(10.0);
  At(10.1);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(TaskHelper::queuedCount(), 1);  // still queued, marked
  At(10.2);
  At(10.3);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(TaskHelper::queuedCount(), 0);
}

TEST_F(TaskHelperTest, CancelOfALaterTaskInTheSamePassDropsItUncalled) {
  int later_calls = 0;
  std::shared_ptr<Cell> later;
  // Captures the variable by reference because later is assigned only on the next line; the
  // callback runs after that, in the first pass.
  TaskHelper::NewTask(0, [&] { later->Cancel(); });
  later = TaskHelper::NewTask(0, [&] { ++later_calls; });
  auto after = TaskHelper::NewTask(100, [] {});
  At(10.0);
  EXPECT_EQ(later_calls, 0);
  // Both the task that ran and the one it cancelled are gone after a single pass, since the
  // cancelled cell was reached after it had been marked.
  EXPECT_EQ(TaskHelper::queuedCount(), 1);  // only `after` is left
  after->Cancel();
  At(10.01);
  EXPECT_EQ(TaskHelper::queuedCount(), 0);
  // Cancelling a one-shot that already ran changes nothing.
  auto ran = TaskHelper::NewTask(0, [] {});
  At(10.02);
  ran->Cancel();
  At(10.03);
  EXPECT_EQ(TaskHelper::queuedCount(), 0);
}

TEST_F(TaskHelperTest, AThrowingCallbackEndsThePassAndNothingRunsTwice) {
  std::vector<std::string> order;
  int escapes = 0;
  TaskHelper::escapeAction = [&] { ++escapes; };
  TaskHelper::NewTask([&] {
    order.push_back("boom");
    throw std::runtime_error("task failed");
  });
  auto round = TaskHelper::NewRoundTask(0, [&](Cell&) {
    order.push_back("round boom");
    throw std::runtime_error("round failed");
  });
  TaskHelper::NewTask([&] { order.push_back("after"); });
  // Three frames of Escape cover the passes at 10.0, 10.01 and 10.02, each of which ends in an
  // exception before the escape check.
  input_->HoldKey(KeyCode::Escape, 3);

  At(10.0);  // the one-shot throws: the round task, "after" and escape wait
  EXPECT_EQ(order, (std::vector<std::string>{"boom"}));
  EXPECT_EQ(escapes, 0);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "TaskHelper.Update on 'TaskHelper': task failed"));

  At(10.01);  // the round task throws, rescheduled first: "after" waits again
  EXPECT_EQ(order, (std::vector<std::string>{"boom", "round boom"}));
  At(10.02);
  EXPECT_EQ(order, (std::vector<std::string>{"boom", "round boom", "round boom"}));
  EXPECT_EQ(escapes, 0);
  // The two left are the round task and "after".
  EXPECT_EQ(TaskHelper::queuedCount(), 2);  // "boom" left before its call
  // Without this the round task would throw in each pass and "after" would never get its turn.
  round->Cancel();
  At(10.03);
  At(10.04);
  EXPECT_EQ(order, (std::vector<std::string>{"boom", "round boom", "round boom", "after"}));
  EXPECT_EQ(escapes, 0);  // the key was let go at 10.02
}

TEST_F(TaskHelperTest, EscapeHeldThreeFramesRunsThreeTimes) {
  int escapes = 0;
  input_->HoldKey(KeyCode::Escape, 3);
  // Uses up the first three held frames, so the count below comes from the second hold alone.
  Steps(3);  // held, no action set: nothing happens
  TaskHelper::escapeAction = [&] { ++escapes; };
  input_->HoldKey(KeyCode::Escape, 3, 1);
  Steps(6);
  EXPECT_EQ(escapes, 3);
}

TEST_F(TaskHelperTest, DragForwardsTheFirstTouchsMovementToSubscribers) {
  input_->TouchPath(0, {{100, 100}, {130, 90}, {130, 90}, {150, 90}});
  input_->TouchPath(1, {{400, 400}, {500, 500}, {600, 600}}, 1);
  // These frames consume the positions (100, 100) and (130, 90), so that movement happens before
  // anyone subscribes.
  Steps(2);  // no subscriber: nothing to hear
  std::vector<Vector2> deltas;
  const EventToken token = TaskHelper::DragDelta.Add([&](Vector2 v) { deltas.push_back(v); });
  Steps(3);  // a still frame and the lift raise nothing; the second finger is ignored
  // The three frames are a still one at (130, 90), the move to (150, 90), which gives (20, 0), and
  // the lift.
  EXPECT_EQ(deltas, (std::vector<Vector2>{{20, 0}}));
  TaskHelper::DragDelta.Remove(token);
  input_->TouchPath(0, {{0, 0}, {10, 10}});
  Steps(3);
  // The second drag would have added (10, 10) if the removed token were still subscribed.
  EXPECT_EQ(deltas.size(), 1u);
}

TEST_F(TaskHelperTest, TwoLiveHelpersRunEscapeTwicePerFrame) {
  GameObject::Create("second")->AddComponent<TaskHelper>();
  int escapes = 0;
  TaskHelper::escapeAction = [&] { ++escapes; };
  input_->HoldKey(KeyCode::Escape, 1);
  Step();
  // Each component checks the key in its own update and calls the one shared action.
  EXPECT_EQ(escapes, 2);
}

TEST_F(TaskHelperTest, AudioSourcePoolReusesIdleSourcesAndGrowsWhenAllPlay) {
  auto clip = AudioClip::Decode(test::WaveBytes(44100, 1, 44100), "tick");
  ASSERT_TRUE(clip);
  AudioSource* first = helper_->GetAudioSource();
  AudioSource* second = helper_->GetAudioSource();
  EXPECT_EQ(first, second);  // idle: reused
  first->SetClip(clip.get());
  first->Play();
  second = helper_->GetAudioSource();
  // The only source is playing, so the pool has to add another.
  ASSERT_NE(second, first);
  second->SetClip(clip.get());
  // Loop and play-on-awake are switched on here so that the checks on the third source show they
  // do not carry over to a new one.
  second->SetLoop(true);
  second->SetPlayOnAwake(true);
  first->Stop();
  // Both sources are idle now, and the search returns the earlier one.
  EXPECT_EQ(helper_->GetAudioSource(), first);
  first->Play();
  second->Play();
  AudioSource* third = helper_->GetAudioSource();
  EXPECT_NE(third, first);
  EXPECT_NE(third, second);
  EXPECT_FALSE(third->loop());
  EXPECT_FALSE(third->playOnAwake());
  EXPECT_EQ(third->gameObject(), helper_->gameObject());
  // The pool adds its sources to the helper's own object and keeps the three it has made.
  EXPECT_EQ(helper_->gameObject()->GetComponents<AudioSource>().size(), 3u);
  first->Stop();
  first->SetLoop(true);
  EXPECT_EQ(helper_->GetAudioSource(), first);
  EXPECT_FALSE(first->loop());  // switched off on the way out
}

}  // namespace
}  // namespace vexora
