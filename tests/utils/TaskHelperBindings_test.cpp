/*
 * Runs Lua scripts against the TaskHelper bindings and checks that what they queue, cancel and
 * subscribe to takes effect during engine frames. The fixture registers the bindings, installs a
 * scripted input and puts one TaskHelper component in the scene; a test then runs a script, steps
 * the engine and reads the script's globals back as text. Class state and the installed input are
 * shared by the whole process, so the fixture resets them on both sides of each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScriptTestSupport.h"
#include "vexora/audio/AudioBindings.h"
#include "vexora/core/GameObject.h"
#include "vexora/input/Input.h"
#include "vexora/input/ScriptedInput.h"
#include "vexora/utils/TaskHelper.h"
#include "vexora/utils/TaskHelperComponents.h"
#include "vexora/utils/UtilsBindings.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

class TaskHelperBindings : public test::EngineFixture {
 protected:
  TaskHelperBindings() {
    // Clears tasks and handlers an earlier test may have left before this fixture's helper can run
    // them.
    TaskHelper::ResetClassState();
    RegisterTaskHelperComponents();
    RegisterUtilsBindings();
    RegisterAudioBindings();
    Input::Install(input_);
    GameObject::Create("TaskHelper")->AddComponent<TaskHelper>();
  }
  ~TaskHelperBindings() override {
    // Input is uninstalled here, before the fixture's own members such as input_ are destroyed.
    Input::Install(nullptr);
    TaskHelper::ResetClassState();
  }
  std::shared_ptr<ScriptedInput> input_ = std::make_shared<ScriptedInput>();
  test::SignedScripts lua_;
};

TEST_F(TaskHelperBindings, ScriptsQueueCancelAndHearTheFrameHub) {
  lua_.MustRun(R"lua(
    once, plain, rounds, escapes, dx = 0, 0, 0, 0, 0
    cell = TaskHelper.NewTask(100, function() once = once + 1 end)
    TaskHelper.NewTask(function() plain = plain + 1 end)
    round = TaskHelper.NewRoundTask(0, function(c)
      rounds = rounds + 1
      if rounds == 2 then c:Cancel() end
    end)
    TaskHelper.SetEscapeAction(function() escapes = escapes + 1 end)
    token = TaskHelper.AddDragDelta(function(x, y) dx = dx + x end)
  )lua");
  EXPECT_EQ(lua_.Eval("cell.roundTask"), "false");
  EXPECT_EQ(lua_.Eval("round.roundTask"), "true");
  input_->HoldKey(KeyCode::Escape, 2);
  input_->TouchPath(0, {{10, 10}, {25, 10}});
  // Six steps of 0.05 s cover 0.3 s, well past the 100 ms wait, and leave room for the two frames
  // of Escape and the whole touch path.
  Steps(6, 0.05);
  EXPECT_EQ(lua_.Global("once"), "1");
  EXPECT_EQ(lua_.Global("plain"), "1");
  EXPECT_EQ(lua_.Global("rounds"), "2");
  EXPECT_EQ(lua_.Global("escapes"), "2");
  // The finger moves from x = 10 to x = 25. The text has a decimal part because the script
  // receives a floating-point number.
  EXPECT_EQ(lua_.Global("dx"), "15.0");
  // The field needs brackets because end is a reserved word in Lua.
  EXPECT_EQ(lua_.Eval("round[\"end\"]"), "true");
  EXPECT_EQ(lua_.Eval("TaskHelper.RemoveDragDelta(token)"), "true");
  EXPECT_EQ(TaskHelper::queuedCount(), 0);
}

TEST_F(TaskHelperBindings, AFailingScriptTaskEndsThePassOnce) {
  lua_.MustRun(R"lua(
    after = 0
    TaskHelper.NewTask(function() error("no such item") end)
    TaskHelper.NewTask(function() after = after + 1 end)
  )lua");
  // The first task fails in this pass, so the second stays queued and runs in a later one.
  Step();
  EXPECT_EQ(lua_.Global("after"), "0");
  Step();
  Step();
  // Two further steps still leave the count at 1: the waiting task ran once and did not repeat.
  EXPECT_EQ(lua_.Global("after"), "1");
  // The host's line (with the script's trace), then the engine's.
  const std::vector<std::string> errors = log_.Lines(LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_TRUE(errors[0].starts_with("TaskHelper.NewTask: HotUpdate:3: no such item\n")) << errors[0];
  EXPECT_EQ(errors[1], "TaskHelper.Update on 'TaskHelper': TaskHelper: a script task failed");
}

TEST_F(TaskHelperBindings, ScriptsTakeAPooledAudioSource) {
  lua_.MustRun(R"lua(
    local helper = TaskHelper.Get(GameObject.Find("TaskHelper"))
    a = helper:GetAudioSource()
    b = helper:GetAudioSource()
  )lua");
  // Neither call plays anything, so the second finds the first source idle and hands it out again.
  EXPECT_EQ(lua_.Eval("a ~= nil and a == b"), "true");
}

}  // namespace
}  // namespace vexora
