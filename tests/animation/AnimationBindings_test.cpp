/*
 * Drives a skeleton from Lua and checks the outcome both in Lua globals and on the C++ component.
 * The script finds the fixture's object by its name, Figure, and its callbacks append to a log
 * table that Joined() turns into one string. Time moves only through Step, so the callbacks for
 * later events are checked after it.
 */
#include "vexora/animation/AnimationBindings.h"

#include <gtest/gtest.h>

#include "ScriptTestSupport.h"
#include "SkeletonFixture.h"
#include "vexora/animation/Animation.h"
#include "vexora/animation/AnimationComponents.h"
#include "vexora/animation/SkeletonAnimation.h"
#include "vexora/core/GameObject.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

class AnimationBindings : public test::EngineFixture {
 protected:
  AnimationBindings() {
    RegisterAnimationComponents();
    RegisterAnimationBindings();
    GameObject* go = GameObject::Create("Figure");
    figure_ = go->AddComponent<SkeletonAnimation>();
    // The test looks at tracks and events only, so no sprite is supplied.
    figure_->SetSpriteResolver([](const std::string&) { return nullptr; });
    figure_->SetSkeletonData(test::ArmSkeleton());
    lua_ = std::make_unique<test::SignedScripts>();  // opens the modules registered above
  }

  // Belongs to the Figure object, not to the fixture.
  SkeletonAnimation* figure_;
  std::unique_ptr<test::SignedScripts> lua_;
};

TEST_F(AnimationBindings, ScriptsPlayQueueAndHearTheSkeleton) {
  lua_->MustRun(R"lua(
    log = {}
    local skel = SkeletonAnimation.Get(GameObject.Find("Figure"))
    skel:OnStart(function(track, name) log[#log + 1] = "start " .. name .. " " .. track end)
    skel:OnEvent(function(track, name, event, i, f, s) log[#log + 1] = "event " .. event .. " " .. i .. " " .. s end)
    ok_set = skel:SetAnimation(0, "attack", false, function(track, name) log[#log + 1] = "done " .. name end)
    ok_add = skel:AddAnimation(0, "walk", true, 0)
    ok_bad = skel:SetAnimation(0, "fly", true)
    skel.alpha = 0.5
    skel.timeScale = 2
    alpha = skel.alpha
    current = skel:GetCurrent(0)
    function Joined() return table.concat(log, ", ") end
  )lua");
  // Global gives script values as text, hence the quoted booleans and numbers.
  EXPECT_EQ(lua_->Global("ok_set"), "true");
  EXPECT_EQ(lua_->Global("ok_add"), "true");
  // The skeleton has no "fly", so the call gives false and leaves attack playing, as current shows
  // below.
  EXPECT_EQ(lua_->Global("ok_bad"), "false");
  EXPECT_EQ(lua_->Global("alpha"), "0.5");
  EXPECT_EQ(lua_->Global("current"), "attack");
  EXPECT_FLOAT_EQ(figure_->skeleton()->alpha(), 0.5f);
  // Attack lasts 0.4 s, so walk gets the remaining 0.1 s and fires its time-0 event in the same
  // step.
  Step(0.25);  // 0.5 s of animation at double speed: attack ends, walk starts
  EXPECT_EQ(lua_->Eval("Joined()"), "start attack 0, event hit 0 , done attack, start walk 0, event step 1 dust");
  EXPECT_EQ(lua_->Eval("SkeletonAnimation.Get(GameObject.Find('Figure')):GetCurrent(0)"), "walk");
  lua_->MustRun("SkeletonAnimation.Get(GameObject.Find('Figure')):ClearTrack(0)");
  EXPECT_EQ(figure_->state()->GetCurrent(0), nullptr);
}

}  // namespace
}  // namespace vexora
