/*
 * Checks components that keep an object aligned with something else: a plate that copies the
 * camera's rotation, an object that copies a position, and a bar laid between two points. The
 * plate and position tests change transforms, step frames and compare the result. What a camera
 * sees is known only after the render pass at the end of a frame, so a plate that waits to be seen
 * reacts one frame late. The bar tests step no frames, because FlashPosition does its layout at
 * once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "CamerasFixture.h"
#include "RenderFixture.h"
#include "vexora/cameras/AlwayLookMainCamera.h"
#include "vexora/cameras/AlwaySamePosition.h"
#include "vexora/cameras/RootMark.h"
#include "vexora/render/SpriteRenderer.h"
#include "vexora/ui/RectTransform.h"

namespace vexora {
namespace {

class FollowersTest : public test::CamerasFixture {
 protected:
  FollowersTest() {
    texture_ = test::QuadrantTexture();
    sprite_ = test::WholeSprite(*texture_, 16);  // one unit square
    // The roll tells a plate that copied the camera's rotation from one still at identity.
    camera_->transform()->SetRotation(Quaternion::Euler(0, 0, 30));
  }
  // A name plate with a sprite, placed out of the camera's view.
  AlwayLookMainCamera* Plate(const char* name) {
    GameObject* go = Object(name, {100, 0, 0});
    go->AddComponent<SpriteRenderer>()->SetSprite(sprite_.get());
    auto* a = go->AddComponent<AlwayLookMainCamera>();
    // The callbacks keep the raw name pointer and this, so pass a string literal or another string
    // that outlives the plate.
    a->onVisable = [this, name] { j.push_back(std::string(name) + " visible"); };
    a->onInvisable = [this, name] { j.push_back(std::string(name) + " invisible"); };
    return a;
  }
  static float Angle(const Transform* t, const Quaternion& q) { return Quaternion::Angle(t->rotation(), q); }

  std::unique_ptr<Texture2D> texture_;
  std::unique_ptr<Sprite> sprite_;
};

TEST_F(FollowersTest, ThePlateTurnsOnlyWhileACameraSeesIt) {
  AlwayLookMainCamera* plate = Plate("plate");
  Transform* t = plate->transform();
  const Quaternion cameraTurn = camera_->transform()->rotation();
  Steps(3);
  EXPECT_FALSE(plate->look());
  EXPECT_NEAR(Angle(t, Quaternion::identity), 0, 1e-3);

  t->SetPosition({1, 1, 0});
  Step();  // the render pass sees it at the end of this frame
  EXPECT_TRUE(plate->look());
  EXPECT_EQ(j, (test::Journal{"plate visible"}));
  // The plate was first seen after its own update had run, so the turn takes one more frame.
  Step();
  EXPECT_NEAR(Angle(t, cameraTurn), 0, 1e-3);

  // Out of view again: it keeps the last turn while the camera turns on.
  t->SetPosition({100, 0, 0});
  Step();
  EXPECT_FALSE(plate->look());
  // The camera turns only once look() is false. During the frame before, the plate still counted
  // as seen and would have followed.
  camera_->transform()->SetRotation(Quaternion::Euler(0, 0, -45));
  Steps(2);
  EXPECT_NEAR(Angle(t, cameraTurn), 0, 1e-3);
  EXPECT_EQ(j, (test::Journal{"plate visible", "plate invisible"}));
}

TEST_F(FollowersTest, WithoutNeedVisableItTurnsEveryFrameAndMayTurnAnotherObject) {
  AlwayLookMainCamera* plate = Plate("plate");
  plate->needVisable = false;
  GameObject* label = Object("label");
  Step();
  EXPECT_NEAR(Angle(plate->transform(), camera_->transform()->rotation()), 0, 1e-3);
  camera_->transform()->SetRotation(Quaternion::Euler(10, 20, 0));
  // From here the label is turned in the plate's place, so the plate keeps the 30 degree roll it
  // took in the first frame.
  plate->SetTarget(label->transform());
  Step();
  EXPECT_NEAR(Angle(label->transform(), Quaternion::Euler(10, 20, 0)), 0, 1e-3);
  EXPECT_NEAR(Angle(plate->transform(), Quaternion::Euler(0, 0, 30)), 0, 1e-3);
  EXPECT_TRUE(j.empty());
}

// Turns the camera in LateUpdate, as a camera component does.
class CameraTurner : public Behaviour {
 public:
  void LateUpdate() override { transform()->Rotate({0, 0, 10}); }
};

TEST_F(FollowersTest, ThePlateTakesTheRotationTheCamerasSetThisFrame) {
  // Moves the turner behind the default order, so the plate must be ordered later still to see its
  // result.
  ExecutionOrder::Set<CameraTurner>(100);
  AlwayLookMainCamera* plate = Plate("plate");
  plate->needVisable = false;
  camera_->gameObject()->AddComponent<CameraTurner>();
  Step();
  Step();
  // The camera goes from 30 to 40 to 50 degrees in two frames. A plate updated before the turner
  // would show 40.
  EXPECT_NEAR(Angle(plate->transform(), Quaternion::Euler(0, 0, 50)), 0, 1e-3);
  // The order is stored per type, not per object, so it would outlast this test.
  ExecutionOrder::Set<CameraTurner>(0);
}

TEST_F(FollowersTest, SamePositionFollowsItsTargetOrTheCamera) {
  GameObject* hero = Object("hero", {3, 4, 5});
  GameObject* shadow = Object("shadow");
  shadow->AddComponent<AlwaySamePosition>()->target = hero->transform();
  Step();
  test::ExpectNear({3, 4, 5}, shadow->transform()->position());

  // Fields filled before creation, as a template does.
  GameObject* sky = GameObject::Create("sky");
  // Inactive while it is filled, so the component already has its flag when it starts.
  sky->SetActive(false);
  sky->AddComponent<AlwaySamePosition>()->NoTargetWithCamera = true;
  sky->SetActive(true);
  GameObject* idle = Object("idle", {7, 7, 7});
  // With neither a target nor the camera flag set, the object must stay where it is.
  idle->AddComponent<AlwaySamePosition>();
  camera_->transform()->SetPosition({1, 2, -10});
  Step();
  test::ExpectNear({1, 2, -10}, sky->transform()->position());
  test::ExpectNear({7, 7, 7}, idle->transform()->position());
}

class RootMarkTest : public test::CamerasFixture {
 protected:
  // A 30-unit high bar with an upright label under a route panel.
  RootMark* Bar() {
    GameObject* panel = GameObject::Create("route");
    // The RectTransform becomes the object's transform, so it is added before transform() is used
    // as a parent or cast.
    panel->AddComponent<RectTransform>()->SetSizeDelta({800, 600});
    GameObject* bar = GameObject::Create("bar", panel->transform());
    bar->AddComponent<RectTransform>()->SetSizeDelta({10, 30});
    GameObject::Create("label", bar->transform())->AddComponent<RectTransform>();
    return bar->AddComponent<RootMark>();
  }
};

TEST_F(RootMarkTest, TheBarLiesBetweenThePoints) {
  struct Case {
    Vector2 start, end;
    float width;
    Vector3 position;
    float degrees;  // atan2 of the segment
  };
  // Width is the segment's length times 100 and position is its midpoint: (0, 0) to (3, 4) is 5
  // units long, giving 500 and (1.5, 2).
  const Case cases[] = {
      {{0, 0}, {3, 4}, 500, {1.5f, 2, 0}, 53.130102f},
      {{2, 1}, {-1, 1}, 300, {0.5f, 1, 0}, 180},
      {{1, 1}, {1, -1}, 200, {1, 0, 0}, -90},
      {{4, 4}, {4, 4}, 0, {4, 4, 0}, 0},  // equal points: at the start, unturned
  };
  RootMark* mark = Bar();
  auto* rect = static_cast<RectTransform*>(mark->transform());
  // One bar serves all cases, so each layout must fully replace the last. The equal points have to
  // undo the -90 degrees before them.
  for (const Case& c : cases) {
    mark->SetStartPoint(c.start);
    mark->SetEndPoint(c.end);
    mark->FlashPosition();
    EXPECT_NEAR(rect->rect().width, c.width, 1e-3);
    EXPECT_NEAR(rect->rect().height, 30, 1e-4);
    test::ExpectNear(c.position, rect->localPosition());
    // Whole rotations are compared, since a half turn could read as 180 or -180 degrees.
    EXPECT_NEAR(Quaternion::Angle(rect->localRotation(), Quaternion::Euler(0, 0, c.degrees)), 0, 1e-2);
    EXPECT_NEAR(Quaternion::Angle(rect->GetChild(0)->localRotation(), Quaternion::Euler(0, 0, -c.degrees)), 0, 1e-2);
    // The label ends upright in the panel.
    EXPECT_NEAR(Quaternion::Angle(rect->GetChild(0)->rotation(), Quaternion::identity), 0, 1e-2);
  }
}

TEST_F(RootMarkTest, ABarWithoutAChildOrRectangleIsLaidOutOrLeftAlone) {
  GameObject* lone = GameObject::Create("lone");
  lone->AddComponent<RectTransform>()->SetSizeDelta({10, 20});
  RootMark* mark = lone->AddComponent<RootMark>();
  // The start point keeps its default of (0, 0), so the bar is 2 units long and 200 wide.
  mark->SetEndPoint({0, 2});
  mark->FlashPosition();
  EXPECT_NEAR(static_cast<RectTransform*>(lone->transform())->rect().width, 200, 1e-3);
  // This object has a plain Transform and no rectangle to size, so FlashPosition must leave it in
  // place.
  GameObject* plain = Object("plain", {5, 5, 5});
  RootMark* stray = plain->AddComponent<RootMark>();
  stray->SetEndPoint({1, 1});
  stray->FlashPosition();
  test::ExpectNear({5, 5, 5}, plain->transform()->position());
}

}  // namespace
}  // namespace vexora
