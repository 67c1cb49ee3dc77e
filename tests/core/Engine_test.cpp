/*
 * Drives the engine frame by frame and checks which component moments run, in what order and with
 * what time values. Recorder components append entries such as "a.Update" to the fixture's journal
 * j. A test clears j after set-up, advances time with Step and compares what was written since.
 * The second half gives component types an execution order and checks that passes follow it, even
 * when a component is enabled in the middle of one. Because j keeps growing, a check only means
 * something relative to the last clear.
 */
#include "vexora/core/Engine.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "vexora/core/Application.h"
#include "vexora/core/ExecutionOrder.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Time.h"
#include "vexora_test/EngineFixture.h"
#include "vexora_test/Recorder.h"

namespace vexora {
namespace {

using test::Journal;
using test::MakeRecorder;

class EngineTest : public test::EngineFixture {};

TEST_F(EngineTest, MomentsRunInTheDocumentedOrderWithinATick) {
  auto* a = MakeRecorder(j, "a");
  // A routine resumes between Update and LateUpdate.
  a->StartCoroutine(test::NoteEachFrame(j));
  // Awake and OnEnable have already run by the time MakeRecorder returns. The routine has written
  // nothing yet; its first entry comes with the step below.
  EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable"}));
  j.clear();

  Step(0.02);  // fixed steps come before Start: none for a component not yet started
  EXPECT_EQ(j, (Journal{"a.Start", "a.Update", "routine", "a.LateUpdate"}));
  j.clear();

  // Destroy only queues the object, so it still gets a full frame, and OnDisable and OnDestroy
  // follow LateUpdate. FixedUpdate now leads the frame because a has started.
  Object::Destroy(a->gameObject());
  Step(0.02);
  EXPECT_EQ(j, (Journal{"a.FixedUpdate", "a.Update", "routine", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(EngineTest, FixedStepsFollowScaledTimeInStepsOfTwentyMilliseconds) {
  MakeRecorder(j, "a");
  auto fixed_count = [&] { return std::count(j.begin(), j.end(), "a.FixedUpdate"); };
  j.clear();
  Step(0.01);
  EXPECT_EQ(fixed_count(), 0);
  Step(0.01);
  EXPECT_EQ(fixed_count(), 1);
  // The count is cumulative: 0.07 s holds three whole steps of 0.02 s and leaves 0.01 s over for
  // later frames.
  Step(0.05);  // 0.07 s in all: three steps owed
  EXPECT_EQ(fixed_count(), 3);
  Time::SetTimeScale(0);
  // At time scale 0 a whole second of clock time adds no scaled time, so no step becomes due.
  Step(1.0);
  EXPECT_EQ(fixed_count(), 3);
  Time::SetTimeScale(1);
  Step(10.0);  // a long stall runs at most maximumDeltaTime's worth of steps
  EXPECT_EQ(fixed_count(), 3 + 17);
  j.clear();
  // A single step here shows that the part of the 10 s stall beyond the cap was dropped, not left
  // owing to later frames.
  Step(0.02);
  EXPECT_EQ(fixed_count(), 1);
}

TEST_F(EngineTest, TimeComesFromTheInjectedClock) {
  Step(0.5);
  EXPECT_EQ(Time::frameCount(), 1);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f);
  Time::SetTimeScale(2);
  Step(0.25);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.25f);
  // Scaled time adds up per frame: 0.5 at scale 1 plus 0.25 * 2 makes 1.0, while unscaled time is
  // 0.5 + 0.25 = 0.75. The new scale does not touch time already counted.
  EXPECT_FLOAT_EQ(Time::time(), 1.0f);
  EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.75f);
  clock().Advance(1);
  EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 1.75f);  // live, not per frame
  EXPECT_FLOAT_EQ(Time::time(), 1.0f);
  // The wall clock follows the same injected clock: 0.5 + 0.25 + 1 s is 1750 ms past its starting
  // value.
  EXPECT_EQ(engine().wallClock().UnixMillis(), 1'700'000'000'000 + 1750);
}

class Thrower : public Behaviour {
 public:
  // Raised before the throw, so it counts attempts. Reaching 2 after two steps shows that a
  // throwing component is called again in the next frame.
  int updates = 0;
  void Update() override {
    ++updates;
    throw std::runtime_error("boom");
  }
};

TEST_F(EngineTest, AnExceptionFromAMomentIsLoggedAndTheFrameGoesOn) {
  auto* go = GameObject::Create("bad");
  auto* thrower = go->AddComponent<Thrower>();
  MakeRecorder(j, "after");
  j.clear();
  Step();
  Step();
  EXPECT_EQ(thrower->updates, 2);
  EXPECT_EQ(std::count(j.begin(), j.end(), "after.LateUpdate"), 2);
  // The log entry names the type, the moment and the object, followed by the exception's own text.
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Thrower.Update on 'bad': boom"));
}

class Counter : public Behaviour {
 public:
  // Shared by every Counter, so a test must set it to zero before it counts.
  static inline int updates = 0;
  void Update() override { ++updates; }
};
class Plain : public Behaviour {};

TEST_F(EngineTest, OnlyComponentsWithAPerFrameMomentStayTicked) {
  Counter::updates = 0;
  for (int i = 0; i < 3; ++i) GameObject::Create("c")->AddComponent<Counter>();
  for (int i = 0; i < 3; ++i) GameObject::Create("p")->AddComponent<Plain>();
  Step();
  auto& s = engine().state();
  (void)s;
  Step();
  // Three counters over two steps make 6; the Plain components in the same frames add nothing.
  EXPECT_EQ(Counter::updates, 6);
}

TEST_F(EngineTest, ComponentsAddedDuringUpdateStartNextFrame) {
  struct Spawner : Behaviour {
    Journal* journal = nullptr;
    // Limits the spawner to one child, so the second step's journal holds the child's moments
    // alone.
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      journal->push_back("spawn");
      test::MakeRecorder(*journal, "child");
    }
  };
  auto* s = GameObject::Create("spawner")->AddComponent<Spawner>();
  // Update dereferences journal without a check, so it has to be set before the first step.
  s->journal = &j;
  Step();
  EXPECT_EQ(j, (Journal{"spawn", "child.Awake", "child.OnEnable"}));
  j.clear();
  Step(0.01);
  EXPECT_EQ(j, (Journal{"child.Start", "child.Update", "child.LateUpdate"}));
}

TEST_F(EngineTest, FocusAndQuitReachLiveComponents) {
  MakeRecorder(j, "a");
  auto* off = MakeRecorder(j, "off");
  off->SetEnabled(false);
  j.clear();
  engine().SetFocus(false);
  // The disabled recorder is absent: a focus change reaches enabled components only.
  EXPECT_EQ(j, (Journal{"a.Focus(false)"}));
  j.clear();
  Application::Quit();
  Step();
  EXPECT_TRUE(engine().quitRequested());
  EXPECT_EQ(j.back(), "a.Quit");
  j.clear();
  engine().Run(5);  // a requested quit stops the loop
  EXPECT_TRUE(j.empty());
}

}  // namespace
}  // namespace vexora

namespace vexora {
namespace {

// Execution order is set per type, so these empty subclasses exist just to carry an order of their
// own.
class Early : public test::Recorder {};
class Late : public test::Recorder {};
// Enables a component of a type with an order not seen yet, mid-pass.
class Enabler : public test::Recorder {
 public:
  // Not owned. Null makes Update record its entry and do nothing else.
  test::Recorder* target = nullptr;
  void Update() override {
    Note("Update");
    if (target) target->SetEnabled(true);
  }
};
class Newcomer : public test::Recorder {};

class ExecutionOrderTest : public test::EngineFixture {
 protected:
  // Orders are set before a test creates its components. Recorder and Enabler get no entry here
  // and run between -10 and 50. The table is static, so the destructor resets it for the tests
  // that follow.
  ExecutionOrderTest() {
    ExecutionOrder::Set<Early>(-10);
    ExecutionOrder::Set<Late>(100);
    ExecutionOrder::Set<Newcomer>(50);
  }
  ~ExecutionOrderTest() override { ExecutionOrder::Reset(); }

  template <class T>
  T* Make(const std::string& label) {
    return test::MakeRecorder<T>(j, label);
  }
  // Returns the labels that recorded the given moment, in journal order: "early1.Update" gives
  // "early1". The dot is part of the match, which keeps "early1.LateUpdate" out when the moment is
  // "Update".
  std::vector<std::string> Only(const std::string& moment) const {
    std::vector<std::string> out;
    for (const auto& line : j)
      if (line.ends_with("." + moment)) out.push_back(line.substr(0, line.size() - moment.size() - 1));
    return out;
  }
};

TEST_F(ExecutionOrderTest, TypesRunByTheirOrderThenByWhenTheyJoined) {
  Make<Late>("late1");
  Make<test::Recorder>("plain1");
  Make<Early>("early1");
  Make<test::Recorder>("plain2");
  Make<Late>("late2");
  Make<Early>("early2");
  // This first step lets every component start. Fixed steps skip components that have not started,
  // so only the second step shows all three moments.
  Step();
  j.clear();
  Step();
  const std::vector<std::string> expected{"early1", "early2", "plain1", "plain2", "late1", "late2"};
  EXPECT_EQ(Only("Update"), expected);
  EXPECT_EQ(Only("LateUpdate"), expected);
  EXPECT_EQ(Only("FixedUpdate"), expected);
}

TEST_F(ExecutionOrderTest, AComponentReEnabledDuringAPassJoinsALaterRunFromTheNextFrame) {
  auto* enabler = Make<Enabler>("enabler");
  auto* newcomer = Make<Newcomer>("newcomer");
  Make<Late>("late");
  Step();  // all start
  newcomer->SetEnabled(false);
  enabler->target = newcomer;
  j.clear();
  Step();
  // Newcomer's order of 50 would place it after the enabler in this very pass, yet it is left out
  // until the next frame. There it takes its place between the default order and Late's 100.
  EXPECT_EQ(Only("Update"), (std::vector<std::string>{"enabler", "late"}));
  j.clear();
  enabler->target = nullptr;
  Step();
  EXPECT_EQ(Only("Update"), (std::vector<std::string>{"enabler", "newcomer", "late"}));
}

}  // namespace
}  // namespace vexora
