/*
 * Checks where the third-person camera places itself relative to its target and how it hides
 * scenery between the two. The view tests choose the static view type, step frames and compare the
 * camera's position and direction. The occluder tests call the two passes directly:
 * UpdateRayCastHit hides what blocks the view and records it in transparentDic, while
 * MaterialReplace looks again, hides new blockers and shows those that have moved away. The
 * component looks up the Ground layer when it is added, so the layer must be named first.
 */
#include "vexora/cameras/LookAt3D.h"

#include <gtest/gtest.h>

#include <cmath>

#include "CamerasFixture.h"
#include "vexora/physics/BoxCollider.h"
#include "vexora/render/MeshRenderer.h"

namespace vexora {
namespace {

// Only a free layer number until Occluders names it Ground, which is the name the component looks
// for.
constexpr int kGround = 8;

class LookAt3DTest : public test::CamerasFixture {
 protected:
  LookAt3DTest() {
    camera_->SetOrthographic(false);
    camera_->SetFieldOfView(60);
  }
  ~LookAt3DTest() override {
    // The view type is shared by every LookAt3D.
    LookAt3D::SetTp(LookAt3D::LookType::ThirdPartView);
  }
  // Adds a new component to the main camera, so call it once per test. A null target is allowed.
  LookAt3D* Follow(Transform* target) {
    auto* look = camera_->gameObject()->AddComponent<LookAt3D>();
    look->SetTarget(target);
    return look;
  }
  // A box of scenery with a collider and a drawn mesh.
  static MeshRenderer* Wall(const char* name, const Vector3& at, int layer) {
    GameObject* go = Object(name, at);
    go->SetLayer(layer);
    go->AddComponent<BoxCollider>()->SetSize({4, 4, 1});
    return go->AddComponent<MeshRenderer>();
  }
  Transform* cam() { return camera_->transform(); }
};

TEST_F(LookAt3DTest, TheFixedViewSitsAboveAndBehindAtA65DegreePitch) {
  LookAt3D::SetTp(LookAt3D::LookType::ThirdPartView);
  GameObject* hero = Object("hero", {10, 0, 5});
  Follow(hero->transform());
  // The second position shows that this view follows in a single frame, without gliding.
  for (const Vector3& at : {Vector3(10, 0, 5), Vector3(-3, 2, 7)}) {
    hero->transform()->SetPosition(at);
    Step();
    test::ExpectNear(at + Vector3(0, 8, -4), cam()->position());
    const Vector3 e = cam()->eulerAngles();
    // Aiming at the target from 8 up and 4 back would give about 63.4 degrees, so 65 is a fixed
    // pitch.
    EXPECT_NEAR(e.x, 65, 1e-3);
    EXPECT_NEAR(e.y, 0, 1e-3);
    EXPECT_NEAR(e.z, 0, 1e-3);
  }
}

TEST_F(LookAt3DTest, SettingTheViewTypeSetsTheSmoothing) {
  LookAt3D::SetTp(LookAt3D::LookType::VideoView);
  EXPECT_EQ(LookAt3D::tp(), LookAt3D::LookType::VideoView);
  EXPECT_EQ(LookAt3D::smooth(), 5);
  LookAt3D::SetTp(LookAt3D::LookType::ThirdPartView);
  EXPECT_EQ(LookAt3D::smooth(), 3);
  // An unknown type is stored and leaves the smoothing alone; the camera
  // then does nothing.
  LookAt3D::SetTp(static_cast<LookAt3D::LookType>(7));
  EXPECT_EQ(LookAt3D::smooth(), 3);
  GameObject* hero = Object("hero", {10, 0, 5});
  Follow(hero->transform());
  Step();
  test::ExpectNear({0, 0, -10}, cam()->position());
}

TEST_F(LookAt3DTest, TheVideoViewSnapsFirstThenGlides) {
  LookAt3D::SetTp(LookAt3D::LookType::VideoView);  // smooth 5
  GameObject* hero = Object("hero", {2, 0, 3});
  Follow(hero->transform());
  Step(1.0 / 60);
  test::ExpectNear({2, 8, -1}, cam()->position(), 1e-6f);
  // Faces the target.
  const Vector3 toward = (Vector3(2, 0, 3) - Vector3(2, 8, -1)).normalized();
  test::ExpectNear(toward, cam()->forward());

  // At 60 frames a second it closes 1/12 of the remaining distance.
  hero->transform()->SetPosition({14, 0, 3});
  Vector3 expected = {2, 8, -1};
  for (int frame = 0; frame < 3; ++frame) {
    // Smoothing 5 times 1/60 s is 1/12. From x = 2 toward 14 the camera goes to 3, then 3.9167,
    // then 4.7569.
    expected = expected + (Vector3(14, 8, -1) - expected) / 12.0f;
    Step(1.0 / 60);
    test::ExpectNear(expected, cam()->position());
  }
  // The rotation turns toward the target but not at once.
  const Vector3 now = (Vector3(14, 0, 3) - cam()->position()).normalized();
  EXPECT_GT(Vector3::Angle(cam()->forward(), now), 1.0f);
  // Ten seconds of gliding shrink the remaining distance to far below the tolerance.
  Steps(600, 1.0 / 60);
  test::ExpectNear({14, 8, -1}, cam()->position());
  test::ExpectNear((Vector3(14, 0, 3) - Vector3(14, 8, -1)).normalized(), cam()->forward());
}

TEST_F(LookAt3DTest, NearAndFarPresets) {
  LookAt3D* look = Follow(nullptr);
  look->SetNearView();
  test::ExpectNear({-6, 8, 0}, look->videoViewFixPosition());
  LookAt3D::SetTp(LookAt3D::LookType::VideoView);
  GameObject* hero = Object("hero", {1, 0, 1});
  look->SetTarget(hero->transform());
  Step();
  // The first frame with a target snaps, so the offset shows in full: 1 - 6 = -5 on x.
  test::ExpectNear({-5, 8, 1}, cam()->position());
  look->SetFarView();
  test::ExpectNear({0, 8, -4}, look->videoViewFixPosition());
}

TEST_F(LookAt3DTest, WithoutATargetNothingMoves) {
  LookAt3D::SetTp(LookAt3D::LookType::VideoView);
  LookAt3D* look = Follow(nullptr);
  Step();
  test::ExpectNear({0, 0, -10}, cam()->position());
  // Without a target there is no line of sight to test, so both passes must return with nothing
  // recorded.
  look->UpdateRayCastHit();
  look->MaterialReplace();
  EXPECT_TRUE(look->transparentDic().empty());
}

class Occluders : public LookAt3DTest {
 protected:
  Occluders() {
    TagManager::SetLayerName(kGround, "Ground");
    // The aim point is one unit above the hero, so the line of sight runs level along the z axis
    // from -10 to 10. These tests step no frames, as that would move the camera off this line.
    hero_ = Object("hero", {0, -1, 10});  // aimed at (0, 0, 10)
    look_ = Follow(hero_->transform());   // camera at (0, 0, -10)
  }
  GameObject* hero_;
  LookAt3D* look_;
};

TEST_F(Occluders, AGroundWallInTheWayIsHiddenAndShownOnceItMoves) {
  EXPECT_EQ(look_->transparentLayer(), 1 << kGround);
  MeshRenderer* wall = Wall("wall", {0, 0, 0}, kGround);
  MeshRenderer* other = Wall("glass", {0, 0, 3}, 0);         // in the way, not Ground
  MeshRenderer* behind = Wall("behind", {0, 0, 15}, kGround);  // beyond the target
  look_->UpdateRayCastHit();
  EXPECT_FALSE(wall->enabled());
  EXPECT_TRUE(other->enabled());
  EXPECT_TRUE(behind->enabled());
  ASSERT_EQ(look_->transparentDic().size(), 1u);

  // The wall is 4 units wide, so 20 units sideways takes it well clear of the line of sight.
  wall->transform()->SetPosition({20, 0, 0});
  look_->UpdateRayCastHit();  // never shows again by itself
  EXPECT_FALSE(wall->enabled());
  look_->MaterialReplace();
  EXPECT_TRUE(wall->enabled());
  EXPECT_TRUE(look_->transparentDic().empty());
}

TEST_F(Occluders, TheOccluderPassKeepsWhatStillBlocks) {
  MeshRenderer* wall = Wall("wall", {0, 0, 0}, kGround);
  look_->UpdateRayCastHit();
  // Run twice, because a wall that still blocks must stay hidden on each pass and not reappear on
  // every second one.
  look_->MaterialReplace();
  look_->MaterialReplace();
  EXPECT_FALSE(wall->enabled());
  ASSERT_EQ(look_->transparentDic().size(), 1u);
  EXPECT_TRUE(look_->transparentDic()[0].fade);
  // A second wall joins; every renderer on a hit object is hidden.
  MeshRenderer* near = Wall("near", {0, 0, -5}, kGround);
  // This pass finds the new wall by itself, without another UpdateRayCastHit.
  look_->MaterialReplace();
  EXPECT_FALSE(near->enabled());
  EXPECT_EQ(look_->transparentDic().size(), 2u);
}

TEST_F(Occluders, AHiddenRendererDestroyedMeanwhileIsForgotten) {
  MeshRenderer* wall = Wall("wall", {0, 0, 0}, kGround);
  look_->UpdateRayCastHit();
  // Before the double colon, Object names the engine class, as that lookup ignores the fixture's
  // function of the same name. The renderer is gone at once, so the next pass meets an entry whose
  // renderer no longer exists.
  Object::DestroyImmediate(wall->gameObject());
  look_->MaterialReplace();
  EXPECT_TRUE(look_->transparentDic().empty());
  // A new renderer is not mistaken for the destroyed one.
  MeshRenderer* again = Wall("again", {0, 0, 0}, kGround);
  // The new renderer may reuse the old one's address, and a stale entry would then make it look
  // already hidden.
  look_->UpdateRayCastHit();
  EXPECT_FALSE(again->enabled());
}

TEST_F(LookAt3DTest, WithoutAGroundLayerNothingIsHidden) {
  GameObject* hero = Object("hero", {0, -1, 10});
  LookAt3D* look = Follow(hero->transform());
  EXPECT_EQ(look->transparentLayer(), 0);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "LookAt3D: no layer named Ground; occluders are not hidden"));
  // If a missing layer were looked up as -1, the shift 1 << -1 would often come out as bit 31, and
  // this wall would be hidden.
  MeshRenderer* top = Wall("top", {0, 0, 0}, 31);
  look->UpdateRayCastHit();
  EXPECT_TRUE(top->enabled());
}

}  // namespace
}  // namespace vexora
