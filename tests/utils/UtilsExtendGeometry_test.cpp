#include "vexora/utils/UtilsExtendGeometry.h"

#include <gtest/gtest.h>

#include <vector>

#include "vexora/core/GameObject.h"
#include "vexora/render/Camera.h"
#include "vexora_test/UiFixture.h"

namespace vexora {
namespace {

// The screen is 1280 x 720. The main camera (orthographic, size 5, at
// (0, 0, -10)) shows 72 pixels per world unit, with world (0, 0) at the
// screen's centre (640, 360).
class UtilsExtendGeometryTest : public test::UiFixture {
 protected:
  Camera* MakeMainCamera() {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition({0, 0, -10});
    return go->AddComponent<Camera>();
  }
  // One frame with finger 0 at `p` (or none), the mouse at `mouse`.
  void Frame(std::vector<Vector2> fingers, Vector2 mouse) {
    input().MoveMouse(mouse);
    for (std::size_t i = 0; i < fingers.size(); ++i)
      input().At(0).touches.push_back({static_cast<int>(i), fingers[i]});
    Step();
  }
};

void ExpectNear(Vector2 a, Vector2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
}

TEST_F(UtilsExtendGeometryTest, CurClickPositionInAScreenSpaceParent) {
  // Anchored at the canvas centre: the rectangle's pivot sits at (740, 410).
  RectTransform* parent = AddRect("pad", canvas(), {100, 50}, {300, 300});
  struct Case {
    std::vector<Vector2> fingers;
    Vector2 mouse;
    Vector2 expected;
  };
  const std::vector<Case> cases = {
      {{{750, 400}}, {0, 0}, {10, -10}},                // one finger
      {{{700, 500}, {10, 10}}, {0, 0}, {-40, 90}},      // the first of two fingers
      {{}, {640, 360}, {-100, -50}},                    // no finger: the mouse
  };
  for (const Case& c : cases) {
    Frame({}, {0, 0});  // lifts the fingers of the case before
    Frame(c.fingers, c.mouse);
    ExpectNear(UtilsExtend::CurClickPosition(*parent), c.expected);
  }

  // A scaled parent divides the offset.
  parent->SetLocalScale({2, 2, 1});
  Frame({{{760, 430}}}, {0, 0});
  ExpectNear(UtilsExtend::CurClickPosition(*parent), {10, 10});
}

TEST_F(UtilsExtendGeometryTest, CurClickPositionThroughTheMainCamera) {
  MakeMainCamera();
  GameObject* stick = GameObject::Create("stick");
  stick->transform()->SetPosition({1, 0, 0});
  stick->transform()->SetLocalEulerAngles({0, 0, 90});  // local x is world up

  Frame({{{640 + 72 * 2, 360 + 72}}}, {0, 0});  // world (2, 1)
  // World offset (1, 1) from the stick; turned back by 90 degrees: (1, -1).
  ExpectNear(UtilsExtend::CurClickPosition(*stick->transform(), true), {1, -1});
}

TEST_F(UtilsExtendGeometryTest, CurClickPositionWithoutMainCameraLogsAndGivesZero) {
  GameObject* stick = GameObject::Create("stick");
  Frame({{{700, 400}}}, {0, 0});
  ExpectNear(UtilsExtend::CurClickPosition(*stick->transform(), true), {0, 0});
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "CurClickPosition: no main camera"));
}

}  // namespace
}  // namespace vexora
