/*
 * Runs Lua scripts against a small physics scene and compares the globals they leave behind, as
 * text, with values worked out from the geometry. The fixture registers the bindings and sets up a
 * tagged camera on a screen of known size. Each test places colliders in C++, runs one script over
 * them and then reads its globals; the script's locals only carry objects between its own lines.
 */
#include "vexora/physics/PhysicsBindings.h"

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "ScriptTestSupport.h"
#include "vexora/render/Camera.h"
#include "vexora/render/RenderBindings.h"
#include "vexora/render/Screen.h"

namespace vexora {
namespace {

class PhysicsBindings : public test::PhysicsFixture {
 protected:
  PhysicsBindings() {
    RegisterRenderBindings();
    RegisterPhysicsBindings();
    // With 200 by 100 pixels, the script's screen point (100, 50) is the exact middle.
    Screen::SetResolution(200, 100);
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition(Vector3(0, 0, -10));
    auto* camera = go->AddComponent<Camera>();
    camera->SetOrthographic(false);
    camera->SetFieldOfView(60);
  }
  // The resolution is set through static calls and is not tied to this fixture's objects, so it is
  // put back for whichever test runs next.
  ~PhysicsBindings() override { Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight); }

  test::SignedScripts lua_;
};

TEST_F(PhysicsBindings, ScriptsCastRaysAndReadTheHits) {
  TagManager::SetLayerName(8, "Ground");
  // The crate spans z 4 to 6 and the wall z 19 to 21, so a ray from the origin along +z meets the
  // crate at 4, with the wall behind it.
  test::Box({0, 0, 5}, {2, 2, 2}, "crate")->gameObject()->SetLayer(8);
  test::Box({0, 0, 20}, {2, 2, 2}, "wall");
  lua_.MustRun(R"lua(
    local hit = Physics.Raycast(0, 0, 0, 0, 0, 1)
    name = hit.transform.gameObject.name
    distance = hit.distance
    px, py, pz = hit:Point()
    nx, ny, nz = hit:Normal()
    same = tostring(hit.collider.transform == hit.transform)
    ground = LayerMask.GetMask("Ground")
    layer = LayerMask.NameToLayer("Ground")
    other = Physics.Raycast(0, 0, 0, 0, 0, 1, nil, LayerMask.GetMask("Default")).transform.gameObject.name
    short = tostring(Physics.Raycast(0, 0, 0, 0, 0, 1, 3.5) == nil)
    count = select("#", Physics.RaycastAll(0, 0, 0, 0, 0, 1))
    all = Physics.AllLayers
    -- The middle of the screen looks straight down +z at the crate.
    screen = Physics.RaycastFromScreen(Camera.main, 100, 50).transform.gameObject.name
    off = tostring(Physics.RaycastFromScreen(Camera.main, 0, 0) == nil)
  )lua");
  EXPECT_EQ(lua_.Global("name"), "crate");
  EXPECT_EQ(lua_.Global("distance"), "4.0");
  EXPECT_EQ(lua_.Global("pz"), "4.0");
  EXPECT_EQ(lua_.Global("nz"), "-1.0");
  EXPECT_EQ(lua_.Global("same"), "true");
  // Layer 8 as a mask is 1 << 8 = 256.
  EXPECT_EQ(lua_.Global("ground"), "256");
  EXPECT_EQ(lua_.Global("layer"), "8");
  // The mask holds only the default layer, so the ray passes the crate on layer 8 and reaches the
  // wall.
  EXPECT_EQ(lua_.Global("other"), "wall");
  // A limit of 3.5 ends the ray before the crate's face at 4, and a miss reads as nil in Lua.
  EXPECT_EQ(lua_.Global("short"), "true");
  EXPECT_EQ(lua_.Global("count"), "2");
  EXPECT_EQ(lua_.Global("all"), "-1");
  EXPECT_EQ(lua_.Global("screen"), "crate");
  EXPECT_EQ(lua_.Global("off"), "true");
}

TEST_F(PhysicsBindings, ScriptsDriveColliders) {
  BoxCollider* box = test::Box({0, 0, 5}, {2, 2, 2}, "crate");
  GameObject* go = GameObject::Create("pill");
  go->AddComponent<CapsuleCollider>();
  lua_.MustRun(R"lua(
    local crate = Physics.Raycast(0, 0, 0, 0, 0, 1).collider
    crate:SetSize(2, 2, 6)
    sx, sy, sz = crate:Size()
    grown = Physics.Raycast(0, 0, 0, 0, 0, 1).distance
    crate.enabled = false
    gone = tostring(Physics.Raycast(0, 0, 0, 0, 0, 1) == nil)
    local pill = Physics.Raycast(0, -10, 0, 0, 1, 0).collider
    pill.height = 4
    tip = Physics.Raycast(0, -10, 0, 0, 1, 0).distance
    ok, err = pcall(function() return Physics.Raycast(0, 0, "x", 0, 0, 1) end)
  )lua");
  EXPECT_EQ(lua_.Global("sz"), "6.0");
  // A depth of 6 around z 5 spans 2 to 8, so the front face moves from 4 to 2.
  EXPECT_EQ(lua_.Global("grown"), "2.0");
  EXPECT_FALSE(box->enabled());
  EXPECT_EQ(lua_.Global("gone"), "true");
  // A height of 4 around the origin puts the lower tip at y -2, which is 8 away from the start at
  // y -10.
  EXPECT_EQ(lua_.Global("tip"), "8.0");
  // The string in place of a number must raise a Lua error that pcall can catch.
  EXPECT_EQ(lua_.Global("ok"), "false");
}

}  // namespace
}  // namespace vexora
