/*
 * Drives scene loading through a fixture that registers two scenes whose builders write to a
 * journal, and checks when a load takes effect, in which order the callbacks come and what
 * survives it. LoadScene only queues a request that the next Step carries out at the end of its
 * frame, so the tests step before they look at the result; LoadSceneImmediate is visible at once.
 * The journal j and the captured log log_ come from the base fixture, and handlers added to the
 * static events add to the same journal.
 */
#include "vexora/core/SceneManager.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "vexora/core/GameObject.h"
#include "vexora/core/Time.h"
#include "vexora_test/EngineFixture.h"
#include "vexora_test/Recorder.h"

namespace vexora {
namespace {

using test::Journal;

class SceneManagerTest : public test::EngineFixture {
 protected:
  SceneManagerTest() {
    // The builders capture this, so they must not run once the fixture is gone.
    SceneManager::AddScene(0, "Update", [this] { Populate("boot"); });
    SceneManager::AddScene(1, "main", [this] { Populate("game"); });
  }
  void Populate(const std::string& label) {
    // Written before the recorder exists, so the build entry precedes the recorder's Awake in the
    // journal.
    j.push_back("build " + label);
    test::MakeRecorder(j, label);
  }
};

TEST_F(SceneManagerTest, ASingleLoadTakesEffectAtTheEndOfTheFrameUnloadedBeforeLoaded) {
  SceneManager::LoadSceneImmediate(0);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Update");
  SceneManager::sceneUnloaded() += [this](Scene s) { j.push_back("unloaded " + s.name()); };
  SceneManager::sceneLoaded() += [this](Scene s, LoadSceneMode) { j.push_back("loaded " + s.name()); };
  // Uses up the first frame of boot, Start included, so that clearing the journal leaves just the
  // frame under test.
  Step();
  j.clear();

  SceneManager::LoadScene(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Update");  // not yet
  Step();
  // The old scene finishes its whole frame before it is torn down. The new object gets Awake and
  // OnEnable in this step, but its Start and first Update wait for the next one.
  EXPECT_EQ(j, (Journal{"boot.FixedUpdate", "boot.Update", "boot.LateUpdate", "boot.OnDisable", "boot.OnDestroy",
                        "unloaded Update", "build game", "game.Awake", "game.OnEnable", "loaded main"}));
  Scene main = SceneManager::GetActiveScene();
  EXPECT_EQ(main.name(), "main");
  EXPECT_EQ(main.buildIndex(), 1);
  ASSERT_EQ(main.rootCount(), 1);
  EXPECT_EQ(main.GetRootGameObjects()[0]->name(), "game");
  j.clear();
  Step();
  EXPECT_EQ(j, (Journal{"game.Start", "game.Update", "game.LateUpdate"}));
}

TEST_F(SceneManagerTest, HandlersMayUnregisterThemselvesWhileCalled) {
  EventToken once = 0;
  int calls = 0, others = 0;
  // The token is captured by reference because it is known only after Add returns.
  once = SceneManager::sceneLoaded().Add([&](Scene, LoadSceneMode) {
    ++calls;
    SceneManager::sceneLoaded().Remove(once);
  });
  SceneManager::sceneLoaded() += [&](Scene, LoadSceneMode) { ++others; };
  SceneManager::LoadScene(0);
  Step();
  SceneManager::LoadScene(1);
  Step();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(others, 2);
}

TEST_F(SceneManagerTest, AThrowingHandlerIsLoggedAndTheLoadCompletes) {
  SceneManager::sceneLoaded() += [](Scene, LoadSceneMode) { throw std::runtime_error("hook failed"); };
  int later = 0;
  SceneManager::sceneLoaded() += [&](Scene, LoadSceneMode) { ++later; };
  SceneManager::LoadScene(1);
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "main");
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Exception in a sceneLoaded handler: hook failed"));
  EXPECT_EQ(later, 1);  // the other handlers still run
  Step();
}

TEST_F(SceneManagerTest, ObjectsKeptAcrossLoadsSurvive) {
  GameObject* keeper = GameObject::Create("AndroidDelegate");
  GameObject* child = GameObject::Create("child", keeper->transform());
  // A Ref is held because it reads false once its object is destroyed, which a raw pointer could
  // not tell.
  Ref<GameObject> gone(GameObject::Create("gone"));
  SceneManager::DontDestroyOnLoad(child);  // keeps the whole root
  SceneManager::LoadScene(0);
  Step();
  EXPECT_FALSE(gone);
  EXPECT_EQ(GameObject::Find("AndroidDelegate"), keeper);
  EXPECT_EQ(keeper->scene().name(), "DontDestroyOnLoad");
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Update");
}

TEST_F(SceneManagerTest, TimeSinceLevelLoadRestartsWithEachLoad) {
  Steps(5, 0.1);
  SceneManager::LoadScene(0);
  // The load completes at the end of this step, so neither its 0.1 s nor the 0.5 s before it
  // count; only the next 0.25 s remains.
  Step(0.1);
  Step(0.25);
  EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.25f, 1e-5);
}

TEST_F(SceneManagerTest, AnUnknownSceneIsAnErrorAndNothingChanges) {
  SceneManager::LoadSceneImmediate(0);
  // An unknown index and an unknown name give one error each, hence the two lines expected below.
  SceneManager::LoadScene(7);
  SceneManager::LoadScene("nowhere");
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Update");
  EXPECT_EQ(log_.Lines(LogLevel::Error).size(), 2u);
}

}  // namespace
}  // namespace vexora
