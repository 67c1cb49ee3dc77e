#include "vexora/animation/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "RenderFixture.h"
#include "SkeletonFixture.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Transform.h"
#include "vexora/render/Camera.h"
#include "vexora/render/FrameRenderer.h"
#include "vexora/render/Screen.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

const Color32 kRed(220, 0, 0, 255), kGreen(0, 200, 0, 255), kBlue(0, 0, 230, 255);


// 128 x 96 pixels over 6 world units: 16 pixels per unit; the figure at
// scale 0.1 draws 1.6 target pixels per skeleton pixel, its root at (64, 48).
class SkeletonAnimationTest : public test::EngineFixture {
 protected:
  SkeletonAnimationTest() {
    frame_ = FrameRenderer::CreateOffscreen(128, 96);
    FrameRenderer::Attach(frame_.get());
    GameObject* cam = GameObject::Create("Main Camera");
    cam->transform()->SetPosition(Vector3(0, 0, -10));
    auto* camera = cam->AddComponent<Camera>();
    camera->SetOrthographicSize(3);
    camera->SetBackgroundColor(Color::black);
    for (auto [path, colour] : {std::pair{"fig/body", kRed}, {"fig/open", kGreen}, {"fig/closed", kBlue}}) {
      textures_.push_back(test::PixelTexture(colour, path));
      sprites_[path] = test::WholeSprite(*textures_.back());
    }
    GameObject* go = GameObject::Create("Figure");
    figure_ = go->AddComponent<SkeletonAnimation>();
    figure_->scale = 0.1f;
    figure_->SetSpriteResolver([this](const std::string& path) -> Sprite* {
      auto it = sprites_.find(path);
      return it == sprites_.end() ? nullptr : it->second.get();
    });
    figure_->SetSkeletonData(test::ArmSkeleton());
  }
  ~SkeletonAnimationTest() override {
    FrameRenderer::Attach(nullptr);
    Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight);
  }
  Color32 Pixel(float x, float y) {
    return frame_->Snapshot()->GetPixel32(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
  }
  // Target pixels of a skeleton point.
  static Vector2 At(float sx, float sy) { return {64 + sx * 1.6f, 48 + sy * 1.6f}; }

  std::unique_ptr<FrameRenderer> frame_;
  std::vector<std::unique_ptr<Texture2D>> textures_;
  std::map<std::string, std::unique_ptr<Sprite>> sprites_;
  SkeletonAnimation* figure_ = nullptr;
};

TEST_F(SkeletonAnimationTest, DrawsTheSetupPoseAtItsBones) {
  Step();
  EXPECT_EQ(Pixel(64, 48), kRed);             // the body on the root
  EXPECT_EQ(Pixel(At(30, 0).x, 48), kGreen);  // the open fist on the hand, 30 px out
  EXPECT_EQ(Pixel(At(30, 0).x, At(0, 8).y), Color32(frame_->Snapshot()->GetPixel32(2, 2)));  // nothing above it
  EXPECT_TRUE(figure_->isVisible());
}

TEST_F(SkeletonAnimationTest, PlaysTheNamedAnimationOnTheEngineClock) {
  figure_->SetAnimationName("walk");
  Step(0.5);
  ASSERT_TRUE(figure_->state()->GetCurrent(0));
  EXPECT_NEAR(figure_->state()->GetCurrent(0)->trackTime(), 0.5f, 1e-5f);
  // The arm turned 45 degrees: the hand at (10 + 20 cos 45, 20 sin 45).
  const float r = 20 * std::sqrt(0.5f);
  const Vector2 hand = At(10 + r, r);
  EXPECT_EQ(Pixel(hand.x, hand.y), kGreen);
  EXPECT_NE(Pixel(At(30, 0).x, 48), kGreen);  // no longer where the setup pose had it
  if (const char* dir = std::getenv("VEXORA_SNAPSHOT_DIR")) frame_->SaveSnapshot(std::string(dir) + "/skeleton_walk.png");
}

TEST_F(SkeletonAnimationTest, QueuedAttackSwapsTheAttachmentAndAlphaFades) {
  figure_->state()->SetAnimation(0, "attack", false);
  figure_->state()->AddAnimation(0, "walk", true, 0);
  Step(0.3);
  // Lifted 10 px and closed (blue) from 0.2 s on, 3/4 of the way to a
  // tint of (1, 0, 0, 0.5): blue 230 * 0.25 at alpha 0.625 over black, 36.
  const Color32 fist = Pixel(At(30, 10).x, At(30, 10).y);
  EXPECT_EQ(fist.r, 0);
  EXPECT_EQ(fist.g, 0);
  EXPECT_NEAR(fist.b, 36, 2);
  EXPECT_EQ(figure_->skeleton()->FindSlot("fist")->attachment, 1);
  Step(0.3);
  EXPECT_EQ(figure_->state()->GetCurrent(0)->animation().name, "walk");
  EXPECT_EQ(Pixel(64, 48), kRed);
  figure_->SetColor(Color(1, 1, 1, 0));
  EXPECT_FLOAT_EQ(figure_->color().a, 0);
  EXPECT_FLOAT_EQ(figure_->skeleton()->alpha(), 0);
  Step();
  EXPECT_EQ(Pixel(64, 48), Color32(0, 0, 0, 255));  // fully transparent: the background shows
}

TEST_F(SkeletonAnimationTest, MissingSpriteIsLoggedOnceAndSkipped) {
  sprites_.erase("fig/open");
  Step();
  Step();
  EXPECT_EQ(Pixel(64, 48), kRed);
  EXPECT_EQ(log_.Lines(LogLevel::Error),
            (std::vector<std::string>{"skeleton 'arm': sprite 'fig/open' not found; it is not drawn"}));
}

}  // namespace
}  // namespace vexora
