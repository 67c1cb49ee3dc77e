#include "SkeletonSample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "vexora/audio/AudioSource.h"
#include "vexora/input/Input.h"
#include "vexora/input/ScriptedInput.h"
#include "vexora/render/FrameRenderer.h"
#include "vexora/render/Screen.h"
#include "vexora/ui/Button.h"
#include "vexora/ui/CanvasDrawing.h"
#include "vexora/ui/RectTransform.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

class SkeletonSampleTest : public test::EngineFixture {
 protected:
  SkeletonSampleTest() {
    frame_ = FrameRenderer::CreateOffscreen(320, 240);
    FrameRenderer::Attach(frame_.get());
    CanvasDrawing::AddTo(*frame_);
    Input::Install(input_);
    const std::filesystem::path dir = VEXORA_SAMPLE_DIR;
    std::string error;
    sample_ = SkeletonSample::Create(dir / "hero.skeleton.json", dir / "../content/ui_p/sounds/click.wav", &error);
    EXPECT_TRUE(sample_) << error;
  }
  ~SkeletonSampleTest() override {
    Input::Install(nullptr);
    FrameRenderer::Attach(nullptr);
    Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight);
  }
  struct Shot {
    float legAngle, swordX, swordY, iconY;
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
    return {s->FindBone("legL")->worldRotation(), arm.worldX, arm.worldY,
            sample_->icon()->anchoredPosition().y, frame_->Snapshot()};
  }
  // The icon's height over its rest after `t` seconds of floating: up and
  // down by in-out sine, (1 - cos(pi x)) / 2 of the way on each leg.
  static float FloatAt(double t) {
    const double legs = t / SkeletonSample::kFloatSeconds;
    const double leg = std::floor(legs);
    double x = legs - leg;
    if (static_cast<long>(leg) % 2 == 1) x = 1 - x;
    return static_cast<float>(SkeletonSample::kFloatHeight * (1 - std::cos(std::numbers::pi * x)) / 2);
  }
  static int DifferentPixelsIn(const Texture2D& a, const Texture2D& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += a.GetPixel32(x, y) != b.GetPixel32(x, y);
    return n;
  }
  // A press and a release over the button, a frame each: the click.
  void TapButton() {
    Vector3 c[4];
    static_cast<RectTransform*>(sample_->button()->transform())->GetWorldCorners(c);
    input_->At(0).touches.push_back({0, {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2}});
    Step(0.01);
    Step(0.01);
    done_ += 0.02;
  }
  float ButtonScale() const { return sample_->button()->transform()->localScale().x; }
  static int DifferentPixels(const Texture2D& a, const Texture2D& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) n += a.GetPixel32(x, y) != b.GetPixel32(x, y);
    return n;
  }

  std::shared_ptr<ScriptedInput> input_ = std::make_shared<ScriptedInput>();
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

TEST_F(SkeletonSampleTest, TheIconFloatsUpAndDown) {
  ASSERT_TRUE(sample_);
  const float rest = sample_->icon()->anchoredPosition().y;
  const Shot a = ShotAt(0.01, "sample_icon_a");
  const Shot b = ShotAt(0.5, "sample_icon_b");
  const Shot c = ShotAt(1.25, "sample_icon_c");
  for (const auto& [shot, t] : {std::pair{&a, 0.01}, {&b, 0.5}, {&c, 1.25}})
    EXPECT_NEAR(shot->iconY - rest, FloatAt(t), 0.02f) << t;
  EXPECT_GT(b.iconY - a.iconY, 7.0f);  // rising...
  EXPECT_LT(c.iconY, b.iconY - 3.0f);  // ...and on its way down again
  // The frames show it: the icon's corner of the screen (top left) changed.
  EXPECT_GT(DifferentPixelsIn(*a.pixels, *b.pixels, 0, 160, 80, 240), 100);
}

TEST_F(SkeletonSampleTest, AClickPunchesTheButtonAndPlaysTheClick) {
  ASSERT_TRUE(sample_);
  RunTo(0.1);
  const Shot before = ShotAt(0.1, "sample_button_rest");
  ASSERT_EQ(ButtonScale(), 1.0f);
  ASSERT_FALSE(sample_->clickSound()->isPlaying());
  TapButton();
  EXPECT_TRUE(sample_->clickSound()->isPlaying());
  float widest = 1;
  bool shrank = false;
  for (int i = 0; i < 40; ++i) {  // 0.4 s, past the punch
    Step(0.01);
    done_ += 0.01;
    widest = std::max(widest, ButtonScale());
    shrank = shrank || ButtonScale() < 1.0f;
    if (i == 5) {
      const Shot mid = ShotAt(done_, "sample_button_punched");
      EXPECT_GT(DifferentPixelsIn(*before.pixels, *mid.pixels, 220, 0, 320, 70), 50);
    }
  }
  EXPECT_GT(widest, 1.15f);  // out towards 1 + punch...
  EXPECT_LE(widest, 1.0f + SkeletonSample::kPunch + 1e-4f);
  EXPECT_TRUE(shrank);                    // ...swinging past the rest the other way (elasticity)...
  EXPECT_FLOAT_EQ(ButtonScale(), 1.0f);   // ...and ending on it
  // The click is 0.08 s long: it played out while the button settled.
  EXPECT_FALSE(sample_->clickSound()->isPlaying());

  // A second press half way through a punch starts afresh from the rest,
  // so the button never drifts.
  TapButton();
  for (int i = 0; i < 8; ++i) Step(0.01);
  ASSERT_NE(ButtonScale(), 1.0f);
  TapButton();
  EXPECT_TRUE(sample_->clickSound()->isPlaying());
  for (int i = 0; i < 40; ++i) Step(0.01);
  EXPECT_FLOAT_EQ(ButtonScale(), 1.0f);
}

}  // namespace
}  // namespace vexora
