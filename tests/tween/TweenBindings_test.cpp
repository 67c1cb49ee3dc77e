/*
 * Drives the tween functions from Lua and checks the effect on a real transform. Scripts find the
 * object by name and leave their results in Lua globals, which the C++ side reads back as text
 * after stepping the engine's clock.
 */
#include "vexora/tween/TweenBindings.h"

#include <gtest/gtest.h>

#include "ScriptTestSupport.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Transform.h"
#include "vexora/tween/TweenManager.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

class TweenBindings : public test::EngineFixture {
 protected:
  TweenBindings() {
    // Registered before any test body runs a script, since the scripts use TweenManager by name.
    RegisterTweenBindings();
    icon_ = GameObject::Create("icon");
  }
  GameObject* icon_;
  test::SignedScripts lua_;
};

// The move is halfway at 0.5 s (x = 2 of 4), just as the first scale loop ends at 2. The second
// loop runs backwards, so at 1 s the scale is 1 again.
TEST_F(TweenBindings, ScriptsMoveATransformAndHearTheCompletion) {
  lua_.MustRun(R"lua(
    local t = GameObject.Find("icon").transform
    done = 0
    tween = TweenManager.LocalMoveX(t, 4, 1):SetEase("Linear"):OnComplete(function() done = done + 1 end)
    TweenManager.Scale(t, 2, 0.5):SetEase("InOutSine"):SetLoops(2, "Yoyo")
  )lua");
  Step(0.5);
  EXPECT_FLOAT_EQ(icon_->transform()->localPosition().x, 2.0f);
  EXPECT_EQ(icon_->transform()->localScale(), Vector3(2, 2, 2));
  Step(0.5);
  EXPECT_EQ(lua_.Global("done"), "1");
  EXPECT_EQ(icon_->transform()->localScale(), Vector3(1, 1, 1));
  EXPECT_EQ(lua_.Eval("tween:IsActive()"), "false");
}

TEST_F(TweenBindings, ScriptsPauseAndKillByTarget) {
  lua_.MustRun(R"lua(
    local t = GameObject.Find("icon").transform
    TweenManager.LocalMoveY(t, 10, 1):SetEase("Linear")
    killed = false
    TweenManager.PunchScale(t, 0.1, 0.1, 0.1, 1, 10, 1):OnKill(function() killed = true end)
    paused = TweenManager.Pause(t)
  )lua");
  Step(0.5);
  // Both the move and the punch count, because each shortcut takes the transform as its target.
  EXPECT_EQ(lua_.Global("paused"), "2");
  EXPECT_EQ(icon_->transform()->localPosition().y, 0.0f);
  lua_.MustRun(R"lua(
    local t = GameObject.Find("icon").transform
    TweenManager.Play(t)
  )lua");
  Step(0.5);
  // The 0.5 s spent paused does not count: only half of the 1 s move has run, so y is 5 of 10.
  EXPECT_FLOAT_EQ(icon_->transform()->localPosition().y, 5.0f);
  lua_.MustRun(R"lua(
    reached = TweenManager.Kill(GameObject.Find("icon").transform)
    left = TweenManager.activeCount
  )lua");
  EXPECT_EQ(lua_.Global("reached"), "2");
  EXPECT_EQ(lua_.Global("left"), "0");
  EXPECT_EQ(lua_.Global("killed"), "true");
}

// pcall turns the error into values, so the script goes on and the test can check that each
// message says which kind of name was wrong.
TEST_F(TweenBindings, AnUnknownEaseOrLoopTypeIsAScriptError) {
  lua_.MustRun(R"lua(
    local t = GameObject.Find("icon").transform
    local tw = TweenManager.LocalMoveX(t, 1, 1)
    ok_ease, err_ease = pcall(function() tw:SetEase("Wobbly") end)
    ok_loop, err_loop = pcall(function() tw:SetLoops(2, "Pingpong") end)
  )lua");
  EXPECT_EQ(lua_.Global("ok_ease"), "false");
  EXPECT_NE(lua_.Global("err_ease").find("ease name"), std::string::npos) << lua_.Global("err_ease");
  EXPECT_EQ(lua_.Global("ok_loop"), "false");
  EXPECT_NE(lua_.Global("err_loop").find("loop type"), std::string::npos) << lua_.Global("err_loop");
}

}  // namespace
}  // namespace vexora
