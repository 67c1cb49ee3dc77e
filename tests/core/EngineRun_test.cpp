/*
 * Checks the engine's frame loop: pacing at a target rate, the ways a run ends, and what engine
 * calls do without an engine or from a foreign thread. The clock is a manual one, so waiting for
 * the next frame moves virtual time and the results are exact. A small system records the delta of
 * each frame, and the tests compare those with the clock.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "vexora/core/Application.h"
#include "vexora/core/Engine.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/SceneManager.h"
#include "vexora/core/Template.h"
#include "vexora/core/Time.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

class EngineRunTest : public test::EngineFixture {
 protected:
  // The delta of every frame, as the frames saw it.
  std::vector<double> deltas;
  // The handle is a member so that the system stays registered for the whole test. It is declared
  // after deltas and so is destroyed first, which means the callback cannot outlive the vector it
  // fills.
  SystemHandle recorder = engine().AddSystem(EnginePhase::PreUpdate, 0, "deltas",
                                             [this] { deltas.push_back(Time::unscaledDeltaTime()); });
};

TEST_F(EngineRunTest, AtATargetRateRunAdvancesVirtualTimeOneFrameAtATime) {
  Application::SetTargetFrameRate(50);
  EXPECT_EQ(engine().targetFrameRate(), 50);
  EXPECT_EQ(engine().Run(51), 51);
  EXPECT_DOUBLE_EQ(clock().Now(), 1.0);  // the first frame starts at once, then 50 more in one second
  ASSERT_EQ(deltas.size(), 51u);
  EXPECT_DOUBLE_EQ(deltas[0], 0.0);
  for (std::size_t i = 1; i < deltas.size(); ++i) EXPECT_NEAR(deltas[i], 0.02, 1e-5) << i;
  EXPECT_EQ(Time::frameCount(), 51);
}

TEST_F(EngineRunTest, WithoutATargetRateFramesRunBackToBack) {
  EXPECT_EQ(engine().Run(5), 5);
  // With no rate to keep there is nothing to wait for, so the manual clock never moves.
  EXPECT_EQ(clock().Now(), 0.0);
}

// The frames start at 0, 0.1, 0.45 and 0.55. The pace is counted from the late start at 0.45, so
// no short frames follow to catch up.
TEST_F(EngineRunTest, AFrameThatRunsLateIsNotMadeUpFor) {
  engine().SetTargetFrameRate(10);
  int frame = 0;
  auto slow = engine().AddSystem(EnginePhase::AfterLateUpdate, 0, "slow", [&] {
    if (++frame == 2) clock().Advance(0.35);  // the second frame takes 0.35 s
  });
  engine().Run(4);
  ASSERT_EQ(deltas.size(), 4u);
  EXPECT_NEAR(deltas[1], 0.1, 1e-5);
  EXPECT_NEAR(deltas[2], 0.35, 1e-5);  // starts at once after the slow frame
  EXPECT_NEAR(deltas[3], 0.1, 1e-5);   // and the pace goes on from there
  EXPECT_NEAR(clock().Now(), 0.55, 1e-9);
}

TEST_F(EngineRunTest, RunUntilStopsWhenDoneOrWhenTheApplicationQuits) {
  engine().SetTargetFrameRate(30);
  EXPECT_EQ(engine().RunUntil([] { return Time::frameCount() == 7; }), 7);
  // The second argument caps the number of frames, which ends a run whose condition never holds.
  EXPECT_EQ(engine().RunUntil([] { return false; }, 3), 3);
  auto quit = engine().AddSystem(EnginePhase::EndOfFrame, 0, "quit", [] {
    if (Time::frameCount() == 12) Application::Quit();
  });
  // Ten frames have run by now, so frames 11 and 12 make two. The frame that asks to quit is still
  // finished and counted.
  EXPECT_EQ(engine().RunUntil([] { return false; }), 2);
  EXPECT_TRUE(engine().quitRequested());
}

TEST(NoEngine, EntryPointsLogOneLineAndReturnAbsent) {
  LogCapture log;
  // The rest means nothing if an engine is still alive, so the test stops here in that case.
  ASSERT_EQ(Engine::TryCurrent(), nullptr);
  EXPECT_EQ(GameObject::Create("orphan"), nullptr);
  EXPECT_EQ(GameObject::Find("orphan"), nullptr);
  EXPECT_FALSE(SceneManager::GetActiveScene().IsValid());
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  Time::SetTimeScale(2);
  auto tmpl = Template::Parse(R"({"name":"a"})");
  EXPECT_EQ(tmpl->Instantiate(), nullptr);
  // One line per call, in call order. Parsing the template needs no engine and adds none.
  EXPECT_EQ(log.Lines(LogLevel::Error),
            (std::vector<std::string>{"GameObject::Create called with no engine", "GameObject::Find called with no engine",
                                      "SceneManager::GetActiveScene called with no engine",
                                      "Time.deltaTime called with no engine", "Time.SetTimeScale called with no engine",
                                      "Instantiate called with no engine"}));
}

TEST(EngineThreadDeathTest, AnEngineCallFromAnotherThreadStopsTheProcessWithTheReason) {
  // This style runs the test binary afresh for the child process instead of only forking it, which
  // suits a statement that starts a thread.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The engine is built inside the statement, so it exists only in the child that is meant to die.
  EXPECT_DEATH(
      {
        EngineOptions o;
        o.clock = std::make_shared<ManualClock>();
        Engine engine(o);
        std::thread([] { GameObject::Create("from a worker"); }).join();
      },
      "EngineState.h:[0-9]+: check failed: .*the engine was called from a thread other than its own");
}

}  // namespace
}  // namespace vexora
