/*
 * Drives looping visual effects through simulated time and checks what they leave on a transform,
 * an image's alpha or a clip's rate. A test attaches the effect to a fresh object, sets its
 * fields, then advances in fixed steps, so elapsed seconds follow from the frame count. Where
 * Start depends on those fields, a Step(0) runs it after they are set and before time moves.
 * Floating's random draws are replayed from a seed, while FadeShow's are checked only against
 * their range.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "EffectsFixture.h"
#include "RenderFixture.h"
#include "vexora/core/Random.h"
#include "vexora/render/Screen.h"
#include "vexora/render/SpriteRenderer.h"
#include "vexora/sprites/SrcAnimator.h"
#include "vexora/tween/TweenManager.h"
#include "vexora/widgets/FadeShow.h"
#include "vexora/widgets/Floating.h"
#include "vexora/widgets/PunchScale.h"
#include "vexora/widgets/Rolling.h"
#include "vexora/widgets/Shrink.h"

namespace vexora {
namespace {

using Motions = test::EffectsFixture;

// The angle is perAngle times 100 times the seconds: 0.4 gives 40 degrees a second, so 20 after
// half a second. A negative rate turns backwards and reads back wrapped, -30 as 330.
TEST_F(Motions, RollingTurnsPerAngleTimesAHundredDegreesASecond) {
  struct Case {
    float perAngle;
    bool x, y, z;
    Vector3 after_half_second;  // local Euler angles
  };
  const Case cases[] = {
      {1, false, false, true, {0, 0, 50}},
      {0.4f, false, true, false, {0, 20, 0}},
      {-0.6f, false, false, true, {0, 0, 330}},
  };
  for (const Case& c : cases) {
    GameObject* icon = GameObject::Create("icon");
    auto* r = icon->AddComponent<Rolling>();
    r->perAngle = c.perAngle;
    r->x = c.x;
    r->y = c.y;
    r->z = c.z;
    Step(0);  // Start
    Steps(25, 0.02);
    const Vector3 e = icon->transform()->localEulerAngles();
    EXPECT_NEAR(e.x, c.after_half_second.x, 1e-2) << c.perAngle;
    EXPECT_NEAR(e.y, c.after_half_second.y, 1e-2) << c.perAngle;
    EXPECT_NEAR(e.z, c.after_half_second.z, 1e-2) << c.perAngle;
    Object::DestroyImmediate(icon);
  }
}

TEST_F(Motions, ShrinkTakesTwoSecondsFromOpaqueToClearAndTwoBack) {
  RectTransform* glow = AddRect("glow", canvas(), {0, 0}, {50, 50});
  glow->gameObject()->AddComponent<Shrink>();
  auto* image = glow->gameObject()->GetComponent<Image>();
  // 0.01 a frame at 50 frames a second; the turn at each end may cost a
  // frame or two (the sum of 100 float steps is not exactly 0).
  const float turn = 0.021f;
  Steps(50);  // 1 s
  EXPECT_NEAR(image->color().a, 0.5f, 1e-3);
  Steps(50);
  EXPECT_NEAR(image->color().a, 0.0f, 1e-3);
  Steps(50);
  EXPECT_NEAR(image->color().a, 0.5f, turn);
  Steps(50);
  EXPECT_NEAR(image->color().a, 1.0f, turn);
  // A quarter of the second fade: 25 frames take 0.25 off 1. Two turns have passed by now, hence
  // twice the tolerance.
  Steps(25);
  EXPECT_NEAR(image->color().a, 0.75f, 2 * turn);
  EXPECT_TRUE(glow->gameObject()->GetComponent<Shrink>()->revert);
}

TEST_F(Motions, ShrinkWithoutAnImageDoesNothing) {
  GameObject* go = GameObject::Create("bare");
  auto* s = go->AddComponent<Shrink>();
  Steps(3);
  EXPECT_EQ(s->img(), nullptr);
  EXPECT_FALSE(s->revert);
}

TEST_F(Motions, FloatingBobsEachSelectedAxisBetweenItsStartAndStartPlusGapAndADraw) {
  // Seeding twice with 7 makes the effect's own draws repeat a and b. The int must be drawn before
  // the float here, as in the effect, and nothing else may draw between the second seeding and
  // Step(0).
  Random::InitState(7);
  const int a = Random::Range(0, 10);
  const float b = Random::Range(0.0f, 2.0f);
  Random::InitState(7);
  GameObject* icon = GameObject::Create("icon");
  icon->transform()->SetLocalPosition({2, 5, 0});
  auto* f = icon->AddComponent<Floating>();
  f->y = true;
  f->z = true;
  Step(0);  // Start makes the tweens
  const float period = 1 + b;  // time 1
  // Starting both at 5 means lowest can only record a dip below the start, which the check after
  // the loop rules out.
  float lowest = 5, highest = 5;
  for (double t = 0; t < 2 * period; t += 0.02) {
    Step(0.02);
    const Vector3 p = icon->transform()->localPosition();
    lowest = std::min(lowest, p.y);
    highest = std::max(highest, p.y);
    EXPECT_EQ(p.x, 2);
    EXPECT_NEAR(p.z, p.y - 5, 1e-4);  // the same draw serves every axis
  }
  // The int draw excludes its upper bound, so a is 0 to 9 and the rise of 10 + a lies between 10
  // and 19.
  EXPECT_GE(highest - 5, 10.0f);
  EXPECT_LE(highest - 5, 19.0f);
  EXPECT_NEAR(highest, 5 + 10 + a, 0.05);
  EXPECT_NEAR(lowest, 5, 0.05);
  // x was not selected, so it has no active tween.
  EXPECT_FALSE(f->ax().IsActive());
  EXPECT_TRUE(f->ay().IsPlaying());
}

TEST_F(Motions, FloatingPausesWhileItsObjectIsDisabled) {
  GameObject* icon = GameObject::Create("icon");
  auto* f = icon->AddComponent<Floating>();
  f->x = true;
  Step(0);
  Steps(10);
  const float x = icon->transform()->localPosition().x;
  EXPECT_GT(x, 0);
  icon->SetActive(false);
  Steps(10);
  EXPECT_EQ(icon->transform()->localPosition().x, x);
  EXPECT_FALSE(f->ax().IsPlaying());
  icon->SetActive(true);
  Steps(2);
  EXPECT_GT(icon->transform()->localPosition().x, x);
  // Removing the effect stops its tweens; the object stays where it is.
  Object::DestroyImmediate(f);
  const float left = icon->transform()->localPosition().x;
  Steps(5);
  EXPECT_EQ(icon->transform()->localPosition().x, left);
}

// A punch of 0.1 with 10 vibrations over the default second: the first leg
// takes 1/55 s and reaches the full punch; the punch ends on the start scale.
TEST_F(Motions, PunchScaleThrobsAndRestartsForever) {
  GameObject* badge = GameObject::Create("badge");
  badge->AddComponent<PunchScale>();
  Step(1.0 / 55);
  EXPECT_NEAR(badge->transform()->localScale().x, 1.1f, 1e-4);
  EXPECT_NEAR(badge->transform()->localScale().z, 1.1f, 1e-4);
  // Completes the one-second punch; the next 1/55 s then reaches the peak of a fresh one, which
  // shows the restart.
  Step(1 - 1.0 / 55);
  EXPECT_NEAR(badge->transform()->localScale().y, 1.0f, 1e-4);
  Step(1.0 / 55);
  EXPECT_NEAR(badge->transform()->localScale().y, 1.1f, 1e-4);
  EXPECT_TRUE(badge->GetComponent<PunchScale>()->tween().IsPlaying());
}

TEST_F(Motions, FadeShowJumpsSomewhereOnScreenAfterEveryCycle) {
  // Half of 200 by 100 gives whole offsets from -100 to 99 and from -50 to 49 around the centre,
  // the upper ends excluded.
  Screen::SetResolution(200, 100);
  auto texture = test::QuadrantTexture();
  // Keeps the sprites alive while frames holds raw pointers to them.
  std::vector<std::unique_ptr<Sprite>> owned;
  std::vector<Sprite*> frames;
  for (int i = 0; i < 3; ++i) {
    owned.push_back(test::WholeSprite(*texture));
    frames.push_back(owned.back().get());
  }
  RectTransform* spark = AddRect("spark", canvas(), {0, 0}, {20, 20}, false);
  auto* fade = spark->gameObject()->AddComponent<FadeShow>();
  ASSERT_NE(fade->anima(), nullptr);
  fade->SetClips(frames);
  auto rate = [&] { return 1.0f / fade->anima()->speedTime; };
  EXPECT_GE(rate(), 3 - 1e-3);
  EXPECT_LE(rate(), 19 + 1e-3);
  int jumps = 0;
  Vector3 last = spark->localPosition();
  for (int frame = 0; frame < 1000; ++frame) {
    Step(0.02);
    const Vector3 p = spark->localPosition();
    // A cycle that lands on the same point again is not counted, one reason the final bound sits
    // below 20.
    if (p == last) continue;
    ++jumps;
    last = p;
    EXPECT_EQ(p.x, std::floor(p.x));
    EXPECT_GE(p.x, -100);
    EXPECT_LE(p.x, 99);
    EXPECT_GE(p.y, -50);
    EXPECT_LE(p.y, 49);
    EXPECT_EQ(p.z, 0);
    EXPECT_NEAR(rate(), std::round(rate()), 1e-3);
    EXPECT_GE(rate(), 3 - 1e-3);
    EXPECT_LE(rate(), 19 + 1e-3);
  }
  // 20 s at 3 to 19 frames a second over 3 frames: at least 20 cycles.
  EXPECT_GE(jumps, 15);
  // The resolution is global state, so later tests need the default back.
  Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

}  // namespace
}  // namespace vexora
