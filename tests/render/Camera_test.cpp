/*
 * Checks how Camera converts points between world, viewport and screen space, how it builds rays,
 * and how the main camera is picked. The fixture sets a 200 by 100 screen, so a camera that fills
 * it has aspect 2 and the expected numbers can be worked out by hand. The conversion tests make a
 * camera, change its settings and compare the results within a small tolerance. The last test
 * follows the list of cameras as they are switched on and off.
 */
#include "vexora/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vexora/core/GameObject.h"
#include "vexora/render/Screen.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

class CameraTest : public test::EngineFixture {
 protected:
  // The resolution is static state, so the destructor puts the defaults back; otherwise later
  // tests in the process would inherit 200 by 100.
  CameraTest() { Screen::SetResolution(200, 100); }
  ~CameraTest() override { Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight); }

  // The default position is 10 units behind the z = 0 plane, looking along +z, so points on that
  // plane come out at depth 10.
  Camera* MakeCamera(const Vector3& position = Vector3(0, 0, -10)) {
    GameObject* go = GameObject::Create("Camera");
    go->transform()->SetPosition(position);
    return go->AddComponent<Camera>();
  }
};

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, OrthographicConversionsMatchHandWorkedValues) {
  Camera* cam = MakeCamera();  // size 5, aspect 2: x in [-10, 10], y in [-5, 5]
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
  // x spans 20 units, so 5 maps to (5 + 10) / 20 = 0.75, and y gives (2.5 + 5) / 10 = 0.75. The z
  // result is not normalised: it is the distance ahead of the camera, 0 - (-10) = 10.
  ExpectNear(cam->WorldToViewportPoint(Vector3(5, 2.5f, 0)), Vector3(0.75f, 0.75f, 10));
  ExpectNear(cam->WorldToScreenPoint(Vector3(5, 2.5f, 0)), Vector3(150, 75, 10));
  ExpectNear(cam->WorldToScreenPoint(Vector3(-10, -5, 3)), Vector3(0, 0, 13));
  ExpectNear(cam->ScreenToWorldPoint(Vector3(150, 75, 10)), Vector3(5, 2.5f, 0));
  ExpectNear(cam->ViewportToWorldPoint(Vector3(0.5f, 0.5f, 4)), Vector3(0, 0, -6));

  cam->transform()->SetPosition(Vector3(1, 1, -10));
  ExpectNear(cam->WorldToViewportPoint(Vector3(1, 1, 0)), Vector3(0.5f, 0.5f, 10));

  const Ray ray = cam->ScreenPointToRay(Vector3(150, 75, 0));
  // The ray starts on the near plane, 0.3 ahead of the camera. Pixel (150, 75) is 5 right of and
  // 2.5 above the centre, which with the camera at (1, 1) gives (6, 3.5).
  ExpectNear(ray.origin, Vector3(6, 3.5f, -10 + 0.3f));
  ExpectNear(ray.direction, Vector3(0, 0, 1));
}

TEST_F(CameraTest, PerspectiveAndRotatedCameras) {
  Camera* cam = MakeCamera();
  cam->SetOrthographic(false);
  cam->SetFieldOfView(90);  // at distance 10 the view is 10 high above centre, 20 wide beside it
  ExpectNear(cam->WorldToViewportPoint(Vector3(10, 5, 0)), Vector3(0.75f, 0.75f, 10));
  ExpectNear(cam->ScreenToWorldPoint(Vector3(150, 75, 10)), Vector3(10, 5, 0));
  const Ray centre = cam->ScreenPointToRay(Vector3(100, 50, 0));
  ExpectNear(centre.direction, Vector3(0, 0, 1));
  const Ray corner = cam->ScreenPointToRay(Vector3(200, 100, 0));
  // At distance 10 the top right corner is 20 right and 10 up, so (20, 10, 10) reduces to (2, 1,
  // 1).
  ExpectNear(corner.direction, Vector3(2, 1, 1).normalized());

  // Turned to look along +x: a point ahead is in the middle.
  cam->transform()->SetPosition(Vector3(0, 0, 0));
  cam->transform()->SetEulerAngles(Vector3(0, 90, 0));
  ExpectNear(cam->WorldToViewportPoint(Vector3(10, 0, 0)), Vector3(0.5f, 0.5f, 10));
}

TEST_F(CameraTest, ViewportRectGivesPixelRectAndAspect) {
  Camera* cam = MakeCamera();
  cam->SetRect(Rect(0.5f, 0, 0.5f, 1));
  // The rect is in fractions of the screen: its right half is a 100 by 100 square starting at x =
  // 100. The aspect becomes 1 and the centre moves to pixel (150, 50).
  EXPECT_EQ(cam->pixelRect(), Rect(100, 0, 100, 100));
  EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
  ExpectNear(cam->WorldToScreenPoint(Vector3(0, 0, 0)), Vector3(150, 50, 10));
  // A set aspect overrides the one derived from the pixel rect until ResetAspect.
  cam->SetAspect(4);
  EXPECT_FLOAT_EQ(cam->aspect(), 4.0f);
  cam->ResetAspect();
  EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
}

TEST_F(CameraTest, DegenerateSettingsGiveFinitePositions) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    void (*apply)(Camera&);
  };
  // Only lambdas without captures convert to the function pointer in Case, so the NaN entry makes
  // its own value instead of using the local one.
  const Case cases[] = {
      {"size 0", [](Camera& c) { c.SetOrthographicSize(0); }},
      {"aspect 0 from an empty viewport", [](Camera& c) { c.SetRect(Rect(0, 0, 0, 0)); }},
      {"near beyond far", [](Camera& c) { c.SetNearClipPlane(5); c.SetFarClipPlane(1); }},
      {"size NaN", [](Camera& c) { c.SetOrthographicSize(std::numeric_limits<float>::quiet_NaN()); }},
      {"perspective, fov 0", [](Camera& c) { c.SetOrthographic(false); c.SetFieldOfView(0); }},
      {"perspective, point on the eye plane", [](Camera& c) { c.SetOrthographic(false); }},
  };
  auto finite = [](const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
  for (const Case& c : cases) {
    Camera* cam = MakeCamera();
    c.apply(*cam);
    // The first point is the camera's own position, where the depth is 0 and a perspective divide
    // has nothing to divide by.
    for (const Vector3& p : {Vector3(0, 0, -10), Vector3(3, 4, 0), Vector3(1e6f, -1e6f, 5)}) {
      EXPECT_TRUE(finite(cam->WorldToScreenPoint(p))) << c.name;
      EXPECT_TRUE(finite(cam->WorldToViewportPoint(p))) << c.name;
    }
    EXPECT_TRUE(finite(cam->ScreenToWorldPoint(Vector3(10, 10, 1)))) << c.name;
    EXPECT_TRUE(finite(cam->ViewportToWorldPoint(Vector3(nan, 0.5f, 1)))) << c.name;
    const Ray r = cam->ScreenPointToRay(Vector3(10, 10, 0));
    EXPECT_TRUE(finite(r.origin) && finite(r.direction)) << c.name;
    // Destroyed at once, so that cameras from earlier cases do not pile up.
    Object::DestroyImmediate(cam->gameObject());
  }
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  Camera* plain = MakeCamera();
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* a = MakeCamera();
  a->gameObject()->SetTag("MainCamera");
  Camera* b = MakeCamera();
  b->gameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), a);
  a->SetEnabled(false);
  EXPECT_EQ(Camera::main(), b);
  a->SetEnabled(true);  // enabled again: now after b
  // Enabling puts a camera at the end of the list, so a loses its place although it was created
  // first.
  EXPECT_EQ(Camera::main(), b);
  EXPECT_EQ(Camera::allCamerasCount(), 3);
  plain->gameObject()->SetActive(false);
  // A camera on an inactive game object is not counted, even though the component itself was never
  // disabled.
  EXPECT_EQ(Camera::allCamerasCount(), 2);
}

}  // namespace
}  // namespace vexora
