/*
 * Runs Lua scripts against the camera components and checks that values cross the bindings in both
 * directions. The tests create objects in C++, a script finds them by name and sets fields or
 * calls methods, and C++ then reads the results or steps a frame to see the effect. Results to be
 * read back are assigned without local, since they are fetched as Lua globals.
 */
#include "vexora/cameras/CamerasBindings.h"

#include <gtest/gtest.h>

#include "CamerasFixture.h"
#include "ScriptTestSupport.h"
#include "vexora/cameras/AlwayLookMainCamera.h"
#include "vexora/cameras/LookAt.h"
#include "vexora/cameras/LookAt3D.h"
#include "vexora/render/RenderBindings.h"
#include "vexora/ui/RectTransform.h"

namespace vexora {
namespace {

class CamerasBindings : public test::CamerasFixture {
 protected:
  CamerasBindings() {
    RegisterRenderBindings();
    RegisterCamerasBindings();
  }
  // The view type is static, so a script's change to it would carry over into later tests.
  ~CamerasBindings() override { LookAt3D::SetTp(LookAt3D::LookType::ThirdPartView); }
  test::SignedScripts lua_;
};

TEST_F(CamerasBindings, ScriptsSetTheMapAndTheTarget) {
  Object("hero", {3, 40, 0});
  // After Flash the corners lie half a view inside the map: 0 + 8.8889 and 100 - 8.8889 = 91.1111
  // on x, 60 - 5 = 55 on y.
  lua_.MustRun(R"lua(
    LookAt.SetMinSize(0, 0)
    LookAt.SetMaxSize(100, 60, 0)
    LookAt.Flash()
    local cam = GameObject.Find("Main Camera")
    cam:AddComponent("LookAt")
    local look = LookAt.Get(cam)
    look.target = GameObject.Find("hero").transform
    sx, sy, sz = LookAt.GetCameraSize()
    mx, my = LookAt.GetMaxSize()
    fx, fy, fz = LookAt.CameraPositionFix(-5, 100, 7)
    same = tostring(LookAt.Get(cam).target == look.target)
  )lua");
  // Locals of the first run are gone, so the component is fetched again. The target is put back
  // because the Step below needs it.
  lua_.MustRun(R"lua(
    local look = LookAt.Get(GameObject.Find("Main Camera"))
    look.target = nil
    cleared = tostring(look.target == nil)
    look.target = GameObject.Find("hero").transform
  )lua");
  EXPECT_EQ(lua_.Global("cleared"), "true");
  EXPECT_NEAR(std::stod(lua_.Global("sx")), 8.8889, 1e-4);
  EXPECT_EQ(lua_.Global("sy"), "5.0");
  EXPECT_NEAR(std::stod(lua_.Global("mx")), 91.1111, 1e-4);
  EXPECT_EQ(lua_.Global("my"), "55.0");
  // CameraPositionFix clamps x from -5 up to 8.8889 and y from 100 down to 55, and passes z
  // through.
  EXPECT_NEAR(std::stod(lua_.Global("fx")), 8.8889, 1e-4);
  EXPECT_EQ(lua_.Global("fy"), "55.0");
  EXPECT_EQ(lua_.Global("fz"), "7.0");
  EXPECT_EQ(lua_.Global("same"), "true");
  Step();
  test::ExpectNear({80.0f / 9, 39, -1}, camera_->transform()->position());
}

TEST_F(CamerasBindings, ScriptsDriveTheThirdPersonCameraAndTheFollowers) {
  GameObject* hero = Object("hero", {1, 0, 1});
  GameObject* plate = Object("plate");
  plate->AddComponent<AlwayLookMainCamera>();
  GameObject* bar = GameObject::Create("bar");
  bar->AddComponent<RectTransform>()->SetSizeDelta({1, 20});
  // The view type is set before smooth is read, since VideoView brings the smoothing of 5.
  lua_.MustRun(R"lua(
    LookAt3D.tp = LookAt3D.VideoView
    smooth = LookAt3D.smooth
    GameObject.Find("Main Camera"):AddComponent("LookAt3D")
    local cam = LookAt3D.Get(GameObject.Find("Main Camera"))
    cam:SetTarget(GameObject.Find("hero").transform)
    cam:SetNearView()
    cam.Yaxis_mul = 0.5
    cam:SetDeadZoneSizePercent(20, 30)
    dx, dy = cam:GetDeadZoneSizePercent()
    cam:UpdateRayCastHit()
    cam:MaterialReplace()
    cam:UpdateTransparentObject()

    local plate = AlwayLookMainCamera.Get(GameObject.Find("plate"))
    plate.needVisable = false
    seen = 0
    plate.onVisable = function() seen = seen + 1 end
    local mark = RootMark.Get(GameObject.Find("bar"):AddComponent("RootMark"))
    mark:SetStartPoint(0, 0)
    mark:SetEndPoint(3, 4)
    mark:FlashPosition()
  )lua");
  EXPECT_EQ(lua_.Global("smooth"), "5.0");
  EXPECT_EQ(lua_.Global("dx"), "20.0");
  EXPECT_EQ(lua_.Global("dy"), "30.0");
  auto* look = camera_->GetComponent<LookAt3D>();
  EXPECT_EQ(look->Yaxis_mul, 0.5f);
  Step();
  // The hero at (1, 0, 1) plus the near view's offset (-6, 8, 0).
  test::ExpectNear({-5, 8, 1}, camera_->transform()->position());
  EXPECT_FALSE(plate->GetComponent<AlwayLookMainCamera>()->needVisable);
  // Called by hand because the plate has no renderer that a camera could see.
  plate->GetComponent<AlwayLookMainCamera>()->OnBecameVisible();
  EXPECT_EQ(lua_.Global("seen"), "1");
  EXPECT_NEAR(static_cast<RectTransform*>(bar->transform())->rect().width, 500, 1e-3);
  (void)hero;
}

TEST_F(CamerasBindings, WrongArgumentsAreScriptErrors) {
  auto result = lua_.Run("LookAt3D.Get(GameObject.Find('Main Camera')):SetTarget(42)");
  EXPECT_FALSE(result);
  // Get fails on a number instead of returning nil, which would let the script succeed.
  EXPECT_FALSE(lua_.Run("LookAt.Get(5)"));
}

}  // namespace
}  // namespace vexora
