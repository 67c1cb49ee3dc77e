/*
 * Drives the effect widgets from Lua and checks the results from C++. The script attaches
 * listeners, arms a NearInvoke and sets a Rolling speed; the test then steps frames and reads the
 * script's globals back as strings.
 */
#include <gtest/gtest.h>

#include "EffectsFixture.h"
#include "ScriptTestSupport.h"
#include "vexora/widgets/NearInvoke.h"
#include "vexora/widgets/Rolling.h"
#include "vexora/widgets/WidgetsBindings.h"

namespace vexora {
namespace {

class EffectsBindings : public test::EffectsFixture {
 protected:
  EffectsBindings() { RegisterWidgetsBindings(); }
  test::SignedScripts lua_;
};

TEST_F(EffectsBindings, ScriptsListenAndArm) {
  GameObject* panel = GameObject::Create("panel");
  GameObject* npc = GameObject::Create("npc");
  npc->AddComponent<NearInvoke>();
  GameObject::Create("hero");
  GameObject* wheel = GameObject::Create("wheel");
  wheel->AddComponent<Rolling>()->z = true;
  lua_.MustRun(R"lua(
    seen = {}
    local panel = GameObject.Find("panel")
    local l = _ObjectActiveListener.ListenActiveEvent(panel, function(on) seen[#seen + 1] = tostring(on) end)
    same = tostring(_ObjectActiveListener.ListenActiveEvent(panel.transform, nil) == l)
    l:ListenEnableDisableEvent(function(on) seen[#seen + 1] = "again " .. tostring(on) end)

    local near = NearInvoke.Get(GameObject.Find("npc"))
    near.onNearInvoke = function() fired = (fired or 0) + 1 end
    near.Target = GameObject.Find("hero").transform
    armed = tostring(near.start)
    Rolling.Get(GameObject.Find("wheel")).perAngle = 0.9
  )lua");
  EXPECT_EQ(lua_.Global("same"), "true");
  EXPECT_EQ(lua_.Global("armed"), "true");
  panel->SetActive(false);
  // The first entry already comes from the second function, so ListenEnableDisableEvent replaced
  // the earlier callback instead of adding to it.
  EXPECT_EQ(lua_.Eval("seen[1]"), "again false");
  Steps(60);
  // The npc and the hero are both left where they were created, so the target is near from the
  // start. It fires once, not again in each of the 60 frames.
  EXPECT_EQ(lua_.Global("fired"), "1");
  EXPECT_NEAR(wheel->transform()->localEulerAngles().z, 90 * 1.2f, 1e-2);  // 1.2 s at 90 degrees a second
  // A number is no transform, so the assignment makes the script fail.
  EXPECT_FALSE(lua_.Run("NearInvoke.Get(GameObject.Find('npc')).Target = 3"));
}

}  // namespace
}  // namespace vexora
