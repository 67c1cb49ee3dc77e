#include "vexora/cameras/LookAt.h"

#include <gtest/gtest.h>

#include "CamerasFixture.h"
#include "vexora/core/LogCapture.h"

namespace vexora {
namespace {

// 5 x 16 / 9: the view's half width.
constexpr float kHalfWidth = 80.0f / 9.0f;  // 8.8889

class LookAtTest : public test::CamerasFixture {
 protected:
  // The bounds are shared by every LookAt: each test sets all of them.
  void Map(const Vector3& low, const Vector3& high) {
    LookAt::SetMinSize(low);
    LookAt::SetMaxSize(high);
    LookAt::Flash();
  }
  LookAt* Follow(Transform* target) {
    auto* look = camera_->gameObject()->AddComponent<LookAt>();
    look->SetTarget(target);
    return look;
  }
};

TEST_F(LookAtTest, FlashTakesTheViewSizeAndClampsTheMap) {
  Map({0, 0, 0}, {100, 60, 0});
  test::ExpectNear({kHalfWidth, 5, 0}, LookAt::cameraSize());
  test::ExpectNear({kHalfWidth, 5, 0}, LookAt::minSize());
  test::ExpectNear({100 - kHalfWidth, 55, 0}, LookAt::maxSize());

  GameObject* hero = Object("hero", {3, 40, 0});
  Follow(hero->transform());
  Step();
  test::ExpectNear({kHalfWidth, 39, -1}, camera_->transform()->position());
}

// Where the camera settles for a target, on the 100 x 60 map.
TEST_F(LookAtTest, TheCameraStaysInsideTheMap) {
  struct Case {
    Vector3 target;
    Vector3 camera;
  };
  const Case cases[] = {
      {{50, 30, 0}, {50, 29, -1}},                    // inside: one unit under the target
      {{50, 0, 0}, {50, 5, -1}},                      // the bottom clamp, not -1
      {{99, 59, 4}, {100 - kHalfWidth, 55, -1}},      // top-right corner; z is always -1
      {{-20, -20, 0}, {kHalfWidth, 5, -1}},           // outside the map
  };
  Map({0, 0, 0}, {100, 60, 0});
  GameObject* hero = Object("hero");
  Follow(hero->transform());
  for (const Case& c : cases) {
    hero->transform()->SetPosition(c.target);
    Step();
    test::ExpectNear(c.camera, camera_->transform()->position());
  }
}

TEST_F(LookAtTest, ACornerSetBeforeTheViewSizeIsKnownIsAdjustedByFlash) {
  camera_->SetOrthographicSize(0);
  LookAt::Flash();  // view size zero
  LookAt::SetMinSize({2, 3, 0});
  LookAt::SetMaxSize({100, 60, 0});
  test::ExpectNear({2, 3, 0}, LookAt::minSize());
  camera_->SetOrthographicSize(5);
  LookAt::Flash();
  test::ExpectNear({2 + kHalfWidth, 8, 0}, LookAt::minSize());
  test::ExpectNear({100 - kHalfWidth, 55, 0}, LookAt::maxSize());
}

TEST_F(LookAtTest, AMapNarrowerThanTheViewKeepsTheCameraAtTheUpperBound) {
  Map({0, 0, 0}, {10, 60, 0});
  const float x = 10 - kHalfWidth;  // 1.111, below the lower bound 8.889
  GameObject* hero = Object("hero");
  Follow(hero->transform());
  for (float tx : {-5.0f, 0.0f, 5.0f, 30.0f}) {
    hero->transform()->SetPosition({tx, 30, 0});
    Step();
    EXPECT_NEAR(camera_->transform()->position().x, x, 1e-4) << tx;
  }
}

TEST_F(LookAtTest, WithoutATargetTheCameraStays) {
  Map({0, 0, 0}, {100, 60, 0});
  LookAt* look = Follow(nullptr);
  Step();
  test::ExpectNear({0, 0, -10}, camera_->transform()->position());
  // A destroyed target reads as absent.
  GameObject* hero = Object("hero", {50, 30, 0});
  look->SetTarget(hero->transform());
  Step();
  Object::Destroy(hero);
  Step();
  Step();
  EXPECT_EQ(look->target(), nullptr);
  test::ExpectNear({50, 29, -1}, camera_->transform()->position());
}

// Moves its object in LateUpdate at the default order.
class LateMover : public Behaviour {
 public:
  void LateUpdate() override { transform()->Translate({1, 0, 0}); }
};

TEST_F(LookAtTest, TheCameraSeesThisFramesPositionOfALateMover) {
  Map({0, 0, 0}, {100, 60, 0});
  Follow(nullptr);  // joins the pass first
  GameObject* hero = Object("hero", {20, 30, 0});
  hero->AddComponent<LateMover>();
  camera_->GetComponent<LookAt>()->SetTarget(hero->transform());
  Step();
  Step();
  EXPECT_NEAR(hero->transform()->position().x, 22, 1e-5);
  EXPECT_NEAR(camera_->transform()->position().x, 22, 1e-5);
}

TEST_F(LookAtTest, FlashWithoutAMainCameraChangesNothing) {
  Map({0, 0, 0}, {100, 60, 0});
  camera_->gameObject()->SetTag("Untagged");
  LookAt::Flash();
  EXPECT_TRUE(log_.Contains("LookAt.Flash: no main camera"));
  test::ExpectNear({kHalfWidth, 5, 0}, LookAt::cameraSize());
}

}  // namespace
}  // namespace vexora
