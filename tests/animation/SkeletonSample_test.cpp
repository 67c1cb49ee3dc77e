#include "SkeletonSample.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "vexora/render/FrameRenderer.h"
#include "vexora/render/Screen.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

class SkeletonSampleTest : public test::EngineFixture {
 protected:
  SkeletonSampleTest() {
    frame_ = FrameRenderer::CreateOffscreen(320, 240);
    FrameRenderer::Attach(frame_.get());
    std::string error;
    sample_ = SkeletonSample::Create(std::filesystem::path(VEXORA_SAMPLE_DIR) / "hero.skeleton.json", &error);
    EXPECT_TRUE(sample_) << error;
  }
  ~SkeletonSampleTest() override {
    FrameRenderer::Attach(nullptr);
    Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight);
  }
  struct Shot {
    float legAngle, swordX, swordY;
    std::unique_ptr<Texture2D> pixels;
  };
  // Runs frames of 1/100 s up to `seconds` (whole frames: the engine caps
  // one frame's time), renders, and notes the pose.
  void RunTo(double seconds) {
    while (done_ + 1e-9 < seconds) {
      Step(0.01);
      done_ += 0.01;
    }
  }
  Shot ShotAt(double seconds, const char* name) {
    RunTo(seconds);
    if (const char* dir = std::getenv("VEXORA_SNAPSHOT_DIR"))
      frame_->SaveSnapshot(std::filesystem::path(dir) / (std::string(name) + ".png"));
    Skeleton* s = sample_->figure()->skeleton();
    const Bone& arm = *s->FindBone("armR");
    return {s->FindBone("legL")->worldRotation(), arm.worldX, arm.worldY, frame_->Snapshot()};
  }
  static int DifferentPixels(const Texture2D& a, const Texture2D& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) n += a.GetPixel32(x, y) != b.GetPixel32(x, y);
    return n;
  }

  std::unique_ptr<FrameRenderer> frame_;
  std::unique_ptr<SkeletonSample> sample_;
  double done_ = 0;
};

TEST_F(SkeletonSampleTest, TheFigureWalksThenAttacksAndItsBonesMove) {
  ASSERT_TRUE(sample_);
  const Shot a = ShotAt(0.01, "sample_walk_a");
  const Shot b = ShotAt(0.5, "sample_walk_b");
  // Half a step later the back leg swung from +28 to -28 degrees around
  // pointing down (-90).
  EXPECT_NEAR(a.legAngle, -90 + 28 - 56 * 0.02f, 0.01f);
  EXPECT_NEAR(b.legAngle, -90 - 28, 0.01f);
  EXPECT_GT(DifferentPixels(*a.pixels, *b.pixels), 100);

  const Shot c = ShotAt(1.25, "sample_attack");
  ASSERT_TRUE(sample_->figure()->state()->GetCurrent(0));
  EXPECT_EQ(sample_->figure()->state()->GetCurrent(0)->animation().name, "attack");
  EXPECT_EQ(sample_->figure()->skeleton()->FindSlot("armR")->attachment, 1);  // the sword is out
  EXPECT_GT(DifferentPixels(*b.pixels, *c.pixels), 100);
  // The attack leans the torso, so the shoulder the sword hangs from moved.
  EXPECT_GT(std::abs(c.swordX - b.swordX) + std::abs(c.swordY - b.swordY), 1.0f);

  RunTo(1.75);  // past the attack (1.0 to 1.6, crossfading out from 1.5): walking again, the hit heard once
  EXPECT_EQ(sample_->figure()->state()->GetCurrent(0)->animation().name, "walk");
  const auto& heard = sample_->events();
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "hit"), 1);
  EXPECT_GE(std::count(heard.begin(), heard.end(), "step"), 3);
}

}  // namespace
}  // namespace vexora
