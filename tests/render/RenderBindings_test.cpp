/*
 * Runs Lua snippets against the render bindings and compares the globals they leave behind, read
 * back as text, with the state of the C++ camera. The constructor sets up a 200 by 100 screen and
 * one tagged camera, so that the coordinates the scripts get can be worked out by hand.
 */
#include "vexora/render/RenderBindings.h"

#include <gtest/gtest.h>

#include "ScriptTestSupport.h"
#include "vexora/core/GameObject.h"
#include "vexora/render/Camera.h"
#include "vexora/render/Screen.h"
#include "vexora/render/SpriteRenderer.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

class RenderBindings : public test::EngineFixture {
 protected:
  RenderBindings() {
    RegisterRenderBindings();
    Screen::SetResolution(200, 100);
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition(Vector3(0, 0, -10));
    camera_ = go->AddComponent<Camera>();
  }
  // The resolution is static state and would otherwise leak into later tests.
  ~RenderBindings() override { Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight); }

  Camera* camera_;
  test::SignedScripts lua_;
};

TEST_F(RenderBindings, ScriptsReadTheScreenAndDriveTheMainCamera) {
  lua_.MustRun(R"lua(
    w, h = Screen.width, Screen.height
    cam = Camera.main
    cam.orthographicSize = 2.5
    size = cam.orthographicSize
    x, y, z = cam:WorldToScreenPoint(5, 2.5)
    wx, wy, wz = cam:ScreenToWorldPoint(150, 75, 10)
    ox, oy, oz, dx, dy, dz = cam:ScreenPointToRay(100, 50)
  )lua");
  EXPECT_EQ(lua_.Global("w"), "200");
  EXPECT_EQ(lua_.Global("h"), "100");
  EXPECT_EQ(camera_->orthographicSize(), 2.5f);
  EXPECT_EQ(lua_.Global("size"), "2.5");
  // Size 2.5 and aspect 2: x spans -5..5, y -2.5..2.5.
  EXPECT_EQ(lua_.Global("x"), "200.0");
  // The way back: pixel 150 of 200 is 0.75 * 10 - 5 = 2.5, and pixel 75 of 100 is 0.75 * 5 - 2.5 =
  // 1.25.
  EXPECT_EQ(lua_.Global("y"), "100.0");
  EXPECT_EQ(lua_.Global("z"), "10.0");
  EXPECT_EQ(lua_.Global("wx"), "2.5");
  EXPECT_EQ(lua_.Global("wy"), "1.25");
  EXPECT_EQ(lua_.Global("dz"), "1.0");
}

TEST_F(RenderBindings, AMethodCalledOnSomethingElseIsAScriptError) {
  // The dot call passes no self, so 5 lands where the camera belongs; pcall turns the error into a
  // value.
  lua_.MustRun(R"lua(
    cams = Camera.allCamerasCount
    local cam = Camera.main
    ok, err = pcall(function() return cam.WorldToScreenPoint(5, 1, 2) end)
    camera_gone = tostring(Camera.main == nil)
  )lua");
  EXPECT_EQ(lua_.Global("cams"), "1");
  EXPECT_EQ(lua_.Global("ok"), "false");
  EXPECT_NE(lua_.Global("err").find("Camera"), std::string::npos) << lua_.Global("err");
  // A disabled camera no longer counts as main, and the script sees nil.
  camera_->SetEnabled(false);
  lua_.MustRun("camera_gone = tostring(Camera.main == nil)");
  EXPECT_EQ(lua_.Global("camera_gone"), "true");
}

}  // namespace
}  // namespace vexora
