/*
 * Checks the systems that can be hooked into an engine frame: when each phase runs, how order
 * values sort them, and how a SystemHandle controls their lifetime. AddSystem returns a handle,
 * and the system stays registered while that handle is active. Callbacks and recorder components
 * write names into the shared journal j, and a test steps the engine and compares the journal with
 * the expected order. Many tests clear j first, to leave out what was noted during setup.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

#include "vexora/core/Engine.h"
#include "vexora/core/SystemHandle.h"
#include "vexora/core/Time.h"
#include "vexora_test/EngineFixture.h"
#include "vexora_test/Recorder.h"

namespace vexora {
namespace {

using test::Journal;
using test::MakeRecorder;

class EngineSystemsTest : public test::EngineFixture {
 protected:
  // Registers a system that only writes its name. The caller must keep the returned handle, since
  // dropping it removes the system at once.
  SystemHandle Note(EnginePhase phase, int order, const std::string& name) {
    return engine().AddSystem(phase, order, name, [this, name] { j.push_back(name); });
  }
};

TEST_F(EngineSystemsTest, EachPhaseRunsAtItsPlaceInTheFrame) {
  auto* a = MakeRecorder(j, "a");
  a->StartCoroutine(test::NoteEachFrame(j));
  engine().frameStarted().Add([this] { j.push_back("frameStarted"); });
  // Added in reverse, to show that the phase decides, not the order added.
  auto end = Note(EnginePhase::EndOfFrame, 0, "EndOfFrame");
  auto late = Note(EnginePhase::AfterLateUpdate, 0, "AfterLateUpdate");
  auto routines = Note(EnginePhase::AfterRoutines, 0, "AfterRoutines");
  auto pre = Note(EnginePhase::PreUpdate, 0, "PreUpdate");
  auto input = Note(EnginePhase::Input, 0, "Input");
  j.clear();

  Step(0.02);
  // In its first frame the component gets Start and no fixed step. In the second, Start is gone
  // and the fixed step comes before PreUpdate.
  EXPECT_EQ(j, (Journal{"Input", "frameStarted", "a.Start", "PreUpdate", "a.Update", "routine", "AfterRoutines",
                        "a.LateUpdate", "AfterLateUpdate", "EndOfFrame"}));
  j.clear();
  Step(0.02);
  EXPECT_EQ(j, (Journal{"Input", "frameStarted", "a.FixedUpdate", "PreUpdate", "a.Update", "routine",
                        "AfterRoutines", "a.LateUpdate", "AfterLateUpdate", "EndOfFrame"}));
}

TEST_F(EngineSystemsTest, AfterFixedUpdateRunsInsideEachFixedStep) {
  MakeRecorder(j, "a");
  auto fixed = engine().AddSystem(EnginePhase::AfterFixedUpdate, 0, "AfterFixedUpdate", [this] {
    j.push_back(Time::inFixedTimeStep() ? "AfterFixedUpdate" : "AfterFixedUpdate outside the step");
  });
  Step(0.02);
  j.clear();
  // The fixed step is 0.02 s here, so 0.04 s owes two. The system must run after each of them, not
  // once after both.
  Step(0.04);  // two fixed steps owed
  ASSERT_GE(j.size(), 5u);
  EXPECT_EQ(Journal(j.begin(), j.begin() + 5),
            (Journal{"a.FixedUpdate", "AfterFixedUpdate", "a.FixedUpdate", "AfterFixedUpdate", "a.Update"}));
  j.clear();
  Step(0.001);  // no step owed
  EXPECT_EQ(std::count(j.begin(), j.end(), "AfterFixedUpdate"), 0);
}

TEST_F(EngineSystemsTest, EndOfFrameRunsAfterDeferredDestroys) {
  auto* a = MakeRecorder(j, "a");
  auto end = Note(EnginePhase::EndOfFrame, 0, "EndOfFrame");
  // Destroy only marks the object; OnDestroy comes near the end of the next step, which is why it
  // shows up after the journal is cleared.
  Object::Destroy(a->gameObject());
  j.clear();
  Step();
  ASSERT_GE(j.size(), 3u);
  EXPECT_EQ(j.back(), "EndOfFrame");
  EXPECT_EQ(j[j.size() - 2], "a.OnDestroy");
}

// Orders may be negative. The three systems with order 5 are added with others in between, so
// their sequence shows a stable sort.
TEST_F(EngineSystemsTest, LowerOrderRunsFirstAndEqualOrdersRunInTheOrderAdded) {
  auto b1 = Note(EnginePhase::PreUpdate, 5, "b1");
  auto a = Note(EnginePhase::PreUpdate, -3, "a");
  auto c = Note(EnginePhase::PreUpdate, 10, "c");
  auto b2 = Note(EnginePhase::PreUpdate, 5, "b2");
  auto b3 = Note(EnginePhase::PreUpdate, 5, "b3");
  Step();
  EXPECT_EQ(j, (Journal{"a", "b1", "b2", "b3", "c"}));
}

TEST_F(EngineSystemsTest, TheHandleRemovesTheSystemWhenDestroyedOrReset) {
  // The optional lets the test destroy this handle before the scope ends.
  std::optional<SystemHandle> kept = Note(EnginePhase::PreUpdate, 0, "kept");
  auto reset = Note(EnginePhase::PreUpdate, 0, "reset");
  { auto scoped = Note(EnginePhase::PreUpdate, 0, "scoped"); }
  SystemHandle moved_to = Note(EnginePhase::PreUpdate, 0, "moved");
  SystemHandle moved = std::move(moved_to);
  // A moved-from handle must be inactive, otherwise its destructor would remove the system that
  // now belongs to the other handle.
  EXPECT_FALSE(moved_to.active());
  EXPECT_TRUE(moved.active());
  reset.Reset();
  EXPECT_FALSE(reset.active());
  Step();
  EXPECT_EQ(j, (Journal{"kept", "moved"}));

  j.clear();
  moved = Note(EnginePhase::PreUpdate, 0, "assigned");  // move-assigning drops the old system
  kept.reset();
  Step();
  EXPECT_EQ(j, (Journal{"assigned"}));
}

TEST_F(EngineSystemsTest, AddedDuringItsPhaseItRunsFromTheNextRunAndARemovedOneNeverAgain) {
  // Declared before the systems whose callbacks refer to them, so they are still alive when
  // adder's handle is destroyed.
  SystemHandle added, victim, self;
  auto adder = engine().AddSystem(EnginePhase::PreUpdate, 0, "adder", [&] {
    j.push_back("adder");
    // The check keeps a second run from registering it again. In the first frame its place, before
    // adder, has already passed; in the second it leads.
    if (!added.active()) added = Note(EnginePhase::PreUpdate, -1, "added");  // sorts first, but next run
    victim.Reset();                                                           // runs later in this same phase
  });
  victim = Note(EnginePhase::PreUpdate, 1, "victim");
  self = engine().AddSystem(EnginePhase::PreUpdate, 2, "self", [&] {
    j.push_back("self");
    self.Reset();  // a system may remove itself while it runs
  });
  Step();
  EXPECT_EQ(j, (Journal{"adder", "self"}));
  j.clear();
  Step();
  EXPECT_EQ(j, (Journal{"added", "adder"}));
}

TEST_F(EngineSystemsTest, AThrowingSystemIsLoggedByNameAndTheFrameGoesOn) {
  auto bad = engine().AddSystem(EnginePhase::AfterRoutines, 0, "tweens", [] { throw std::runtime_error("boom"); });
  // An int is not a std::exception and has no text, so the log can only say "unknown exception".
  // The systems after it must still run.
  auto odd = engine().AddSystem(EnginePhase::AfterRoutines, 1, "odd", [] { throw 42; });
  auto after = Note(EnginePhase::AfterRoutines, 2, "after");
  auto later = Note(EnginePhase::AfterLateUpdate, 0, "later");
  Step();
  EXPECT_EQ(j, (Journal{"after", "later"}));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Exception in system 'tweens' (AfterRoutines): boom"));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Exception in system 'odd' (AfterRoutines): unknown exception"));
}

TEST(EngineSystemsLifetime, AHandleOutlivingItsEngineIsHarmless) {
  LogCapture log;
  SystemHandle handle;
  {
    EngineOptions o;
    o.clock = std::make_shared<ManualClock>();
    Engine engine(o);
    handle = engine.AddSystem(EnginePhase::Input, 0, "input", [] {});
    EXPECT_TRUE(handle.active());
  }
  // The engine is gone, and the handle has to notice that. Reset and the move below must then do
  // nothing instead of reaching into the dead engine.
  EXPECT_FALSE(handle.active());
  handle.Reset();
  SystemHandle moved = std::move(handle);
}

// A component that owns its system, as the event system and the render
// pass will: destroying it during the frame stops the system.
class Owner : public Behaviour {
 public:
  Journal* journal = nullptr;
  SystemHandle system;
  void Awake() override {
    // Capturing this is sound because the handle is a member: when the component is destroyed, the
    // handle goes with it and takes the callback out.
    system = Engine::Current().AddSystem(EnginePhase::AfterLateUpdate, 0, "owned", [this] {
      // The test sets journal only after AddComponent has returned, so it is null until then.
      if (journal) journal->push_back("owned");
    });
  }
};

TEST_F(EngineSystemsTest, ASystemOwnedByADestroyedComponentStopsWithIt) {
  auto* go = GameObject::Create("owner");
  auto* owner = go->AddComponent<Owner>();
  owner->journal = &j;
  Step();
  EXPECT_EQ(j, (Journal{"owned"}));
  j.clear();
  // AfterRoutines comes before AfterLateUpdate, so the owner is gone before its system's turn in
  // the same frame. It has to be DestroyImmediate, since a deferred Destroy would let "owned" run
  // once more.
  auto killer = engine().AddSystem(EnginePhase::AfterRoutines, 0, "killer", [&] { Object::DestroyImmediate(go); });
  Step();
  EXPECT_TRUE(j.empty());
}

}  // namespace
}  // namespace vexora
