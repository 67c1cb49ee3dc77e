/*
 * Steps a manual clock and checks the values tweens write, the callbacks they run and how many
 * stay active. Most tests animate the fixture's `value_` through Move, whose linear ease makes
 * each expected value simple arithmetic on elapsed time. The later tests cover lifetime: stale
 * handles, destroyed targets, callbacks that change the set of tweens during a pass, and an engine
 * that ends before its tweens do.
 */
#include "vexora/tween/Tween.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "vexora/core/Behaviour.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Time.h"
#include "vexora/tween/TweenManager.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

class Tweens : public test::EngineFixture {
 protected:
  // A linear tween of `value_` to `end`.
  Tween Move(float end, float duration) {
    // Without the linear ease the default curve would apply. From 0, Move(2, 1) gives 2 * 0.25 =
    // 0.5 after a quarter of a second.
    return TweenManager::To<float>([this] { return value_; }, [this](float v) { value_ = v; }, end, duration)
        .SetEase(Ease::Linear);
  }
  // Steps `frames` frames of `dt` and records the value after each.
  std::vector<float> Trace(int frames, double dt) {
    std::vector<float> seen;
    for (int i = 0; i < frames; ++i) {
      Step(dt);
      seen.push_back(value_);
    }
    return seen;
  }
  float value_ = 0;
};

TEST_F(Tweens, AFloatTweenMovesByFrameTimeAndCompletesOnce) {
  int completed = 0;
  int killed = 0;
  Tween t = Move(2, 1).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
  EXPECT_EQ(TweenManager::ActiveCount(), 1);
  // The tween ends in the fourth frame. The fifth shows that nothing more is written and that
  // neither callback runs twice.
  EXPECT_EQ(Trace(5, 0.25), (std::vector<float>{0.5f, 1.0f, 1.5f, 2.0f, 2.0f}));
  EXPECT_EQ(completed, 1);
  // Completion ends the tween's life too, so OnKill runs without any call to Kill.
  EXPECT_EQ(killed, 1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(Tweens, TheDefaultEaseIsOutQuad) {
  TweenManager::To<float>([this] { return value_; }, [this](float v) { value_ = v; }, 1, 1);
  Step(0.5);
  // OutQuad is 1 - (1 - t)^2, so halfway gives 1 - 0.25 = 0.75, where a linear tween would give
  // 0.5.
  EXPECT_FLOAT_EQ(value_, 0.75f);
}

// Tweens run after Update and the routines, before LateUpdate.
class Probe : public Behaviour {
 public:
  void Update() override { seen_in_update = *value; }
  void LateUpdate() override { seen_in_late_update = *value; }
  float* value = nullptr;
  // Both readings start at -1, which the tween never produces, so a method that never ran can't
  // pass for one that saw 0.
  float seen_in_update = -1;
  float seen_in_late_update = -1;
};

TEST_F(Tweens, AdvanceBetweenUpdateAndLateUpdate) {
  auto* probe = GameObject::Create("probe")->AddComponent<Probe>();
  probe->value = &value_;
  // The probe gets through its first frame before the tween exists, so the measured frame is an
  // ordinary one.
  Step();
  Move(1, 1);
  Step(0.5);
  EXPECT_EQ(probe->seen_in_update, 0.0f);
  EXPECT_EQ(probe->seen_in_late_update, 0.5f);
}

TEST_F(Tweens, TheStartValueIsReadWhenTheDelayEnds) {
  Move(10, 1).SetDelay(0.5f);
  value_ = 2;  // changed after the tween was made
  Step(0.25);
  EXPECT_EQ(value_, 2.0f);  // still waiting
  Step(0.5);                // 0.25 s past the delay
  // 0.75 s have passed, 0.25 s of them after the delay: 2 + (10 - 2) * 0.25 = 4. A start value
  // read at creation would give 2.5 instead.
  EXPECT_FLOAT_EQ(value_, 4.0f);
}

TEST_F(Tweens, LoopsRestartOrYoyo) {
  struct Case {
    LoopType type;
    int loops;
    std::vector<float> trace;  // every 0.5 s of a 1 s tween from 0 to 1
    int steps;
    int completes;
  };
  // Each trace covers 3.5 s. A frame that lands on a loop's end shows the start of the next loop,
  // so Restart reads 0 at 1 s; only the last loop holds its end value. Two Yoyo loops therefore
  // finish at 0, and the endless case passes three loop ends without completing.
  const Case cases[] = {
      {LoopType::Restart, 3, {0.5f, 0.0f, 0.5f, 0.0f, 0.5f, 1.0f, 1.0f}, 3, 1},
      {LoopType::Yoyo, 3, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f, 1.0f}, 3, 1},
      {LoopType::Yoyo, 2, {0.5f, 1.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f}, 2, 1},
      {LoopType::Yoyo, -1, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f, 0.5f}, 3, 0},
  };
  for (const Case& c : cases) {
    value_ = 0;
    int steps = 0;
    int completes = 0;
    Move(1, 1).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
    EXPECT_EQ(Trace(7, 0.5), c.trace) << c.loops;
    EXPECT_EQ(steps, c.steps) << c.loops;
    EXPECT_EQ(completes, c.completes) << c.loops;
    // The callbacks refer to this iteration's counters, so no tween may outlive its case; the
    // endless one would.
    TweenManager::KillAll();
  }
}

TEST_F(Tweens, OneLongFrameEndsEveryLoopItCrosses) {
  std::vector<float> at_step;
  Tween t = Move(1, 1).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { at_step.push_back(value_); });
  // This one frame crosses the loop ends at 1, 2 and 3 s and leaves 0.25 s for the fourth loop,
  // which runs from 1 to 0 and so stands at 0.75.
  Step(3.25);
  // Each step callback sees its loop's end value.
  EXPECT_EQ(at_step, (std::vector<float>{1.0f, 0.0f, 1.0f}));
  EXPECT_EQ(t.CompletedLoops(), 3);
  EXPECT_FLOAT_EQ(value_, 0.75f);  // the fourth loop runs backwards
}

// Endless loops of no length would never let the frame finish, so such a tween completes after one
// step even with SetLoops(-1). The recorded calls also fix the order in which the callbacks run.
TEST_F(Tweens, ZeroOrNegativeDurationCompletesInTheFirstUpdate) {
  for (float duration : {0.0f, -1.0f}) {
    value_ = 0;
    std::vector<std::string> calls;
    Move(5, duration)
        .SetLoops(-1)
        .OnUpdate([&] { calls.push_back("update"); })
        .OnStepComplete([&] { calls.push_back("step"); })
        .OnComplete([&] { calls.push_back("complete"); })
        .OnKill([&] { calls.push_back("kill"); });
    EXPECT_EQ(value_, 0.0f);  // not yet: callbacks set after To still run
    Step();
    EXPECT_EQ(value_, 5.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"update", "step", "complete", "kill"})) << duration;
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
  }
}

TEST_F(Tweens, ScaledTimeStopsWithTimeScaleUnscaledDoesNot) {
  float unscaled = 0;
  Tween scaled = Move(1, 1);
  TweenManager::To<float>([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1, 1)
      .SetEase(Ease::Linear)
      .SetUnscaled();
  Time::SetTimeScale(0);
  Step(0.5);
  Time::SetTimeScale(1);
  EXPECT_EQ(value_, 0.0f);
  EXPECT_EQ(unscaled, 0.5f);
  // A time scale of 0 holds the tween without ending it.
  EXPECT_TRUE(scaled.IsActive());
}

TEST_F(Tweens, IntegersVectorsAndColoursMove) {
  int gold = 0;
  std::int64_t big = 0;
  Vector2 v2{0, 0};
  Color colour{0, 0, 0, 1};
  TweenManager::To<int>([&] { return gold; }, [&](int v) { gold = v; }, 10, 1).SetEase(Ease::Linear);
  TweenManager::To<std::int64_t>([&] { return big; }, [&](std::int64_t v) { big = v; }, 9'000'000'000'000'000'000,
                                 1)
      .SetEase(Ease::Linear);
  TweenManager::To<Vector2>([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2{4, -2}, 1)
      .SetEase(Ease::Linear);
  TweenManager::To<Color>([&] { return colour; }, [&](Color c) { colour = c; }, Color{1, 0.5f, 0, 0}, 1)
      .SetEase(Ease::Linear);
  // At 0.26 the integer is 2.6, clear of the rounding tie that 0.25 would give at 2.5. Alpha falls
  // from 1 to 0, hence 0.74 below.
  Step(0.26);
  EXPECT_EQ(gold, 3);  // 2.6 rounds to 3
  EXPECT_NEAR(static_cast<double>(big), 2.34e18, 1e12);  // float time, 64-bit amount
  EXPECT_FLOAT_EQ(v2.x, 1.04f);
  EXPECT_FLOAT_EQ(v2.y, -0.52f);
  EXPECT_FLOAT_EQ(colour.g, 0.13f);
  EXPECT_FLOAT_EQ(colour.a, 0.74f);
  Step(1);
  // The end must be exact. A float has 24 significant bits and can't hold this number, so the
  // amount must not pass through one.
  EXPECT_EQ(big, 9'000'000'000'000'000'000);
}

TEST_F(Tweens, PauseKillAndPlayByTargetReachOnlyThatTargetsTweens) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  float other = 0;
  Tween ta = Move(1, 1).SetTarget(a);
  Tween tb = TweenManager::To<float>([&] { return other; }, [&](float v) { other = v; }, 1, 1)
                 .SetEase(Ease::Linear)
                 .SetTarget(b);
  EXPECT_EQ(TweenManager::Pause(a), 1);
  Step(0.5);
  EXPECT_EQ(value_, 0.0f);
  EXPECT_EQ(other, 0.5f);
  EXPECT_FALSE(ta.IsPlaying());
  EXPECT_EQ(TweenManager::Play(a), 1);
  Step(0.25);
  // The paused half second is not made up after Play; only the last 0.25 s counts.
  EXPECT_EQ(value_, 0.25f);
  EXPECT_EQ(TweenManager::Kill(b), 1);
  EXPECT_FALSE(tb.IsActive());
  EXPECT_TRUE(ta.IsActive());
  // The return value counts the tweens reached, and b has none left.
  EXPECT_EQ(TweenManager::Kill(b), 0);
}

TEST_F(Tweens, KillWithCompleteJumpsToTheEnd) {
  GameObject* a = GameObject::Create("a");
  bool completed = false;
  // The loops go 0 to 8, 8 to 0, 0 to 8, so completing means 8. With two loops the end value would
  // be 0.
  Move(8, 1).SetLoops(3, LoopType::Yoyo).SetTarget(a).OnComplete([&] { completed = true; });
  Step(0.25);
  EXPECT_EQ(TweenManager::Kill(a, true), 1);
  EXPECT_EQ(value_, 8.0f);  // the third loop runs forwards
  EXPECT_TRUE(completed);
}

TEST_F(Tweens, AKilledTweensHandleDoesNothingEvenWhenItsSlotIsReused) {
  Tween old = Move(1, 1);
  old.Kill();
  float other = 0;
  Tween fresh = TweenManager::To<float>([&] { return other; }, [&](float v) { other = v; }, 1, 1)
                    .SetEase(Ease::Linear);
  EXPECT_FALSE(old.IsActive());
  old.Pause();
  old.Kill();
  // If this reached the new tween, it would loop for ever and still be active after its full
  // second below.
  old.SetLoops(-1).OnComplete([] { FAIL() << "a stale handle reached the new tween"; });
  EXPECT_TRUE(fresh.IsPlaying());
  Steps(2, 0.5);
  EXPECT_EQ(other, 1.0f);
  EXPECT_FALSE(fresh.IsActive());
  EXPECT_FALSE(Tween().IsActive());
}

// The getter and setter hold a raw pointer to the component, so a call after its destruction would
// touch a dead object. SetTarget is what ties the tween to the component's life.
TEST_F(Tweens, ADestroyedTargetIsNeverCalledInto) {
  struct Counter : Behaviour {
    float value = 0;
    int calls = 0;
  };
  auto* counter = GameObject::Create("target")->AddComponent<Counter>();
  bool any_callback = false;
  TweenManager::To<float>(
      [counter] {
        ++counter->calls;
        return counter->value;
      },
      [counter](float v) {
        ++counter->calls;
        counter->value = v;
      },
      1, 1)
      .SetTarget(counter)
      .OnUpdate([&] { any_callback = true; })
      .OnKill([&] { any_callback = true; })
      .OnComplete([&] { any_callback = true; });
  Object::Destroy(counter->gameObject());
  Step();  // destroyed at the end of this frame, after the tweens ran
  // OnUpdate may rightly run in the frame that destroys the target, so the flag is cleared before
  // the frames that count.
  any_callback = false;
  Steps(3);
  EXPECT_FALSE(any_callback);
  EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(Tweens, KillingATweenWhoseTargetIsGoneCallsNothing) {
  GameObject* a = GameObject::Create("a");
  bool callback = false;
  Tween t = Move(1, 1).SetTarget(a).OnKill([&] { callback = true; }).OnComplete([&] { callback = true; });
  Object::DestroyImmediate(a);
  // Asking for completion would normally write the end value 1 and run both callbacks; with the
  // target gone, not even the setter runs.
  t.Kill(true);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(callback);
  EXPECT_EQ(value_, 0.0f);
}

TEST_F(Tweens, CallbacksMayKillTheirOwnTweenAndStartOthers) {
  Tween self;
  int updates = 0;
  int kills = 0;
  // `self` is captured by reference because it is assigned only after the lambda is made; by the
  // first update it holds the tween's handle.
  self = Move(1, 1).OnUpdate([&] {
    ++updates;
    self.Kill();
    self.Kill();  // again: nothing
  }).OnKill([&] { ++kills; });
  Steps(3, 0.25);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(kills, 1);
  // The setter runs before OnUpdate, so the value of the frame that killed the tween stays.
  EXPECT_EQ(value_, 0.25f);

  // A chain: each completion starts the next tween, which moves from the next frame.
  value_ = 0;
  std::vector<float> ends;
  // The function refers to itself by reference, so it must live until the chain ends. Each link
  // takes two frames of 0.25 s; three links need six of the eight.
  std::function<void()> next = [&] {
    ends.push_back(value_);
    if (ends.size() < 3) Move(value_ + 1, 0.5f).OnComplete(next);
  };
  Move(1, 0.5f).OnComplete(next);
  Steps(8, 0.25);
  EXPECT_EQ(ends, (std::vector<float>{1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(Tweens, ACallbackThatKillsOthersAndMakesManyKeepsThePassSound) {
  GameObject* a = GameObject::Create("a");
  std::vector<Tween> victims;
  float sink = 0;
  for (int i = 0; i < 5; ++i)
    victims.push_back(TweenManager::To<float>([&] { return sink; }, [&](float v) { sink = v; }, 1, 1).SetTarget(a));
  int made = 0;
  // The completion runs inside the manager's pass, so the pass must cope with tweens that vanish
  // and storage that grows while it is under way.
  Move(1, 0.25f).OnComplete([&] {
    TweenManager::Kill(a);
    // Enough new tweens to move the slots around under the running pass.
    for (int i = 0; i < 100; ++i) {
      TweenManager::To<float>([&] { return sink; }, [&](float) { ++made; }, 1, 1);
    }
  });
  Step(0.25);
  for (const Tween& v : victims) EXPECT_FALSE(v.IsActive());
  EXPECT_EQ(made, 0);  // they start moving in the next frame
  Step(0.25);
  // Each new tween has had its setter called exactly once, in the frame after it was made.
  EXPECT_EQ(made, 100);
  EXPECT_EQ(TweenManager::ActiveCount(), 100);
}

TEST_F(Tweens, AThrowingCallbackIsLoggedAndTheOthersGoOn) {
  float other = 0;
  Move(1, 1).OnUpdate([] { throw std::runtime_error("boom"); });
  TweenManager::To<float>([&] { return other; }, [&](float v) { other = v; }, 1, 1).SetEase(Ease::Linear);
  Step(0.5);
  EXPECT_EQ(other, 0.5f);
  // The value is written before the callback throws, so the frame's progress is kept.
  EXPECT_EQ(value_, 0.5f);
  EXPECT_TRUE(log_.Contains("tween callback threw: boom"));
}

}  // namespace
}  // namespace vexora

namespace vexora {
namespace {

EngineOptions ManualOptions(std::shared_ptr<ManualClock> clock) {
  EngineOptions o;
  o.clock = std::move(clock);
  return o;
}

// The shared fixture holds one engine for the whole test, so this test makes its own: the first
// ends with its tween half done, then a second starts.
TEST(TweensAcrossEngines, AGoneEnginesTweensAreDroppedWithoutCallbacks) {
  float value = 0;
  bool old_callback = false;
  Tween old;
  {
    auto clock = std::make_shared<ManualClock>();
    Engine first(ManualOptions(clock));
    old = TweenManager::To<float>([&] { return value; }, [&](float v) { value = v; }, 1, 1)
              .OnKill([&] { old_callback = true; })
              .OnComplete([&] { old_callback = true; });
    clock->Advance(0.5);
    first.Tick();
  }
  // The tween's lambdas refer to locals that outlive the first engine, so a stray call would show
  // as a changed value.
  const float left_at = value;
  auto clock = std::make_shared<ManualClock>();
  Engine second(ManualOptions(clock));
  float fresh = 0;
  TweenManager::To<float>([&] { return fresh; }, [&](float v) { fresh = v; }, 1, 1).SetEase(Ease::Linear);
  EXPECT_FALSE(old.IsActive());
  // Only the new tween counts; the old engine's does not carry over.
  EXPECT_EQ(TweenManager::ActiveCount(), 1);
  for (int i = 0; i < 2; ++i) {
    clock->Advance(0.5);
    second.Tick();
  }
  EXPECT_EQ(fresh, 1.0f);  // the new engine runs its own tweens
  EXPECT_EQ(value, left_at);
  EXPECT_FALSE(old_callback);
}

}  // namespace
}  // namespace vexora
