#include "vexora/widgets/MoveStick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "vexora/core/GameObject.h"
#include "vexora/render/Camera.h"
#include "vexora/ui/Canvas.h"
#include "vexora/ui/Image.h"
#include "vexora/widgets/MoveStickExtend_.h"
#include "vexora_test/UiFixture.h"

namespace vexora {
namespace {

// The area is 600 x 400 at the screen's centre (screen x 340..940, y
// 160..560); the stick, 100 wide (radius 50), starts at the area's centre
// (screen 640, 360); the knob is its first child.
class MoveStickTest : public test::UiFixture {
 protected:
  void SetUp() override { Build(canvas()); }
  void Build(RectTransform* root) {
    area = AddRect("area", root, {0, 0}, {600, 400}, false);
    base = AddRect("stick", area, {0, 0}, {100, 100});
    knob = AddRect("knob", base, {0, 0}, {40, 40});
    stick = base->gameObject()->AddComponent<MoveStick>();
    stick->onBeginDrag = [this] { j.push_back("begin"); };
    stick->onEndDrag = [this] { j.push_back("end"); };
    stick->onDraging = [this](float a) { angles.push_back(a); };
    stick->dragDirection = [this](Vector2 d) { directions.push_back(d); };
    Step();  // Start
  }

  // Finger 0 at p for one frame.
  void Touch(Vector2 p) {
    input().At(0).touches.push_back({0, p});
    Step();
  }
  // The finger lifts: the frame of its Ended touch, then the first frame
  // without a touch.
  void Lift() { Steps(2); }

  // Presses at the base's centre and moves 30 px right (past the dead
  // zone): the stick jumps there and the drag begins.
  void BeginDragAt(Vector2 p) {
    Touch(p - Vector2(30, 0));
    Touch(p);
  }

  Vector3 KnobAt() const { return knob->localPosition(); }

  RectTransform* area = nullptr;
  RectTransform* base = nullptr;
  RectTransform* knob = nullptr;
  MoveStick* stick = nullptr;
  std::vector<float> angles;
  std::vector<Vector2> directions;
};

TEST_F(MoveStickTest, AFingerPathGivesAnglesDirectionsAndEightWaySteps) {
  EXPECT_FALSE(stick->worldCamera) << "an overlay canvas takes screen points as they are";
  BeginDragAt({700, 400});
  // The base jumped to the finger: (60, 40) from the area's centre.
  EXPECT_EQ(base->anchoredPosition(), Vector2(60, 40));
  EXPECT_EQ(j, (test::Journal{"begin"}));
  EXPECT_TRUE(angles.empty()) << "no report in the frame the drag begins";

  struct Case {
    Vector2 finger;
    float angle;
    Vector2 direction;
    Vector2Int step;
  };
  // Finger offsets from the base's new centre (700, 400).
  const std::vector<Case> cases = {
      {{700, 410}, 90, {0, 1}, {0, 1}},        // up
      {{690, 400}, 180, {-1, 0}, {-1, 0}},     // left
      {{700, 390}, 270, {0, -1}, {0, -1}},     // down
      {{710, 410}, 45, {0.70710678f, 0.70710678f}, {1, 1}},
      {{690, 390}, 225, {-0.70710678f, -0.70710678f}, {-1, -1}},
      {{710, 390}, 315, {0.70710678f, -0.70710678f}, {1, -1}},
      {{700, 400}, 0, {0, 0}, {1, 0}},         // the centre
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.finger.x) + "," + std::to_string(c.finger.y));
    angles.clear();
    directions.clear();
    Touch(c.finger);
    ASSERT_EQ(angles.size(), 1u);
    ASSERT_EQ(directions.size(), 1u);
    EXPECT_NEAR(angles[0], c.angle, 1e-3);
    EXPECT_NEAR(directions[0].x, c.direction.x, 1e-5);
    EXPECT_NEAR(directions[0].y, c.direction.y, 1e-5);
    EXPECT_EQ(MoveStickExtend_::AngleSpliter(angles[0]), c.step);
  }
  // The base moved once, at the start of the drag.
  EXPECT_EQ(base->anchoredPosition(), Vector2(60, 40));

  Lift();
  EXPECT_EQ(j, (test::Journal{"begin", "end"}));
  EXPECT_EQ(KnobAt(), Vector3::zero);
  EXPECT_FALSE(stick->drag);
  EXPECT_FALSE(stick->lastTouch);
}

TEST_F(MoveStickTest, TheKnobIsClampedToTheRadiusOrKeptOnTheRim) {
  EXPECT_EQ(stick->GetRadius(), 50.0f);
  struct Case {
    bool onCircle;
    float distance;
    float knob;
  };
  for (const Case c : {Case{false, 30, 30}, Case{false, 80, 50}, Case{true, 30, 50}, Case{true, 80, 50}}) {
    SCOPED_TRACE(std::string(c.onCircle ? "onCircle " : "") + std::to_string(c.distance));
    stick->onCircle = c.onCircle;
    BeginDragAt({640, 360});
    // 3-4-5 triangle: the direction (0.6, 0.8).
    Touch(Vector2(640, 360) + Vector2(0.6f, 0.8f) * c.distance);
    EXPECT_NEAR(KnobAt().x, 0.6f * c.knob, 1e-3);
    EXPECT_NEAR(KnobAt().y, 0.8f * c.knob, 1e-3);
    EXPECT_NEAR(stick->direction.x, 0.6f, 1e-5);
    EXPECT_NEAR(stick->direction.y, 0.8f, 1e-5);
    Lift();
  }
}

TEST_F(MoveStickTest, ATapWithinTheDeadZoneIsNoDrag) {
  Touch({640, 360});
  EXPECT_TRUE(stick->lastTouch);
  Touch({640.3f, 360.2f});  // 0.36 px
  Touch({640.4f, 359.8f});  // 0.45 px
  EXPECT_FALSE(stick->drag);
  Lift();
  EXPECT_TRUE(j.empty());
  EXPECT_TRUE(angles.empty());
  EXPECT_EQ(base->anchoredPosition(), Vector2(0, 0));
}

TEST_F(MoveStickTest, ATouchThatBeginsOutsideIsPickedUpOnceInside) {
  Touch({100, 100});  // outside the area
  EXPECT_FALSE(stick->lastTouch);
  Touch({400, 300});  // inside: tracked from here
  EXPECT_TRUE(stick->lastTouch);
  EXPECT_EQ(stick->lastClickPosition, Vector3(400, 300, 0));
  EXPECT_TRUE(j.empty());
  Touch({450, 300});
  EXPECT_EQ(j, (test::Journal{"begin"}));
  EXPECT_EQ(base->anchoredPosition(), Vector2(-190, -60));
}

TEST_F(MoveStickTest, ADragThatBeginsOutsideTheAreaLeavesTheBase) {
  Touch({930, 360});  // inside, near the right edge
  Touch({960, 360});  // past the dead zone, but outside the area
  EXPECT_EQ(j, (test::Journal{"begin"}));
  EXPECT_EQ(base->anchoredPosition(), Vector2(0, 0));
  // The drag goes on around the base where it was.
  Touch({640, 400});
  EXPECT_NEAR(KnobAt().y, 40, 1e-3);
}

TEST_F(MoveStickTest, EndFadeHidesTheImagesBetweenDrags) {
  Image* baseImage = base->gameObject()->GetComponent<Image>();
  Image* knobImage = knob->gameObject()->GetComponent<Image>();
  BeginDragAt({640, 360});
  EXPECT_TRUE(baseImage->enabled());
  EXPECT_TRUE(knobImage->enabled());
  Lift();
  EXPECT_FALSE(baseImage->enabled());
  EXPECT_FALSE(knobImage->enabled());
  BeginDragAt({640, 360});
  EXPECT_TRUE(baseImage->enabled());
  EXPECT_TRUE(knobImage->enabled());

  Lift();
  stick->endFade = false;
  baseImage->SetEnabled(true);
  knobImage->SetEnabled(true);
  stick->SetAlpha(false);
  EXPECT_TRUE(baseImage->enabled());
  BeginDragAt({640, 360});
  Lift();
  EXPECT_TRUE(baseImage->enabled());
  EXPECT_TRUE(knobImage->enabled());
}

TEST_F(MoveStickTest, SetOpenFalseFreezesTheStick) {
  BeginDragAt({640, 360});
  Touch({640, 380});
  stick->SetOpen(false);
  angles.clear();
  Touch({660, 360});
  Lift();
  EXPECT_TRUE(angles.empty());
  EXPECT_EQ(j, (test::Journal{"begin"}));
  EXPECT_TRUE(stick->drag);
  EXPECT_NEAR(KnobAt().y, 20, 1e-3);

  stick->SetOpen(true);
  Step();  // no finger: the frozen drag ends now
  EXPECT_EQ(j, (test::Journal{"begin", "end"}));
  EXPECT_FALSE(stick->drag);
}

// The same stick under a canvas drawn by the main camera (100 pixels per
// world unit, so canvas units are still pixels): screen points go through
// the camera.
class MoveStickOnCameraCanvasTest : public MoveStickTest {
 protected:
  void SetUp() override {
    GameObject* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    Camera* camera = eye->AddComponent<Camera>();
    camera->SetOrthographicSize(3.6f);  // 720 pixels
    eye->transform()->SetPosition(Vector3(5, 2, -10));
    RectTransform* root = MakeCanvas("CameraCanvas");
    Canvas* c = root->gameObject()->GetComponent<Canvas>();
    c->renderMode = RenderMode::ScreenSpaceCamera;
    c->worldCamera = camera;
    c->planeDistance = 10;
    Build(root);
  }
};

TEST_F(MoveStickOnCameraCanvasTest, TheFingerIsReadThroughTheMainCamera) {
  EXPECT_TRUE(stick->worldCamera);
  BeginDragAt({700, 400});
  EXPECT_NEAR(base->anchoredPosition().x, 60, 1e-2);
  EXPECT_NEAR(base->anchoredPosition().y, 40, 1e-2);
  Touch({700, 410});
  ASSERT_EQ(angles.size(), 1u);
  EXPECT_NEAR(angles[0], 90, 1e-2);
  EXPECT_NEAR(KnobAt().y, 10, 1e-2);
  Touch({300, 300});  // outside the area, the knob held to the rim
  EXPECT_NEAR(KnobAt().magnitude(), 50, 1e-2);
}

}  // namespace
}  // namespace vexora
