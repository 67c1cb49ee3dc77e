/*
 * Runs UI tweens on engine-made widgets, moving time forward in fixed steps and reading the
 * widgets back between them. Linear easing keeps the expected values plain interpolations between
 * start and target.
 */
#include "vexora/tween/UiTweens.h"

#include <gtest/gtest.h>

#include "vexora/core/GameObject.h"
#include "vexora/tween/TweenManager.h"
#include "vexora/ui/Image.h"
#include "vexora/ui/Scrollbar.h"
#include "vexora/ui/Text.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

using UiTweensTest = test::EngineFixture;

TEST_F(UiTweensTest, FadeMovesOnlyTheAlphaOfImagesAndLabels) {
  auto* image = GameObject::Create("image")->AddComponent<Image>();
  auto* label = GameObject::Create("label")->AddComponent<Text>();
  image->SetColor({1, 0.5f, 0.25f, 1});
  label->SetColor({0, 0, 1, 0});
  UiTweens::Fade(image, 0, 1).SetEase(Ease::Linear);
  UiTweens::Fade(label, 1, 1).SetEase(Ease::Linear);
  // A tint set while the fade runs survives it: only alpha is written.
  image->SetColor({0, 1, 0, 1});
  // A quarter of the one-second fades: the image, going from 1 to 0, stands at 0.75 and the label,
  // going from 0 to 1, at 0.25.
  Step(0.25);
  EXPECT_EQ(image->color(), Color(0, 1, 0, 0.75f));
  EXPECT_EQ(label->color(), Color(0, 0, 1, 0.25f));
  // Both fades are unfinished, so each target still has exactly one tween to kill.
  EXPECT_EQ(TweenManager::Kill(label), 1);
  EXPECT_EQ(TweenManager::Kill(image), 1);
}

TEST_F(UiTweensTest, FillAmountAndScrollbarSizeAreClampedByTheirWidgets) {
  auto* image = GameObject::Create("bar")->AddComponent<Image>();
  auto* scrollbar = GameObject::Create("scrollbar")->AddComponent<Scrollbar>();
  image->SetFillAmount(0);
  scrollbar->SetSize(0.5f);
  UiTweens::FillAmount(image, 2, 1).SetEase(Ease::Linear);
  UiTweens::Size(scrollbar, 1, 1).SetEase(Ease::Linear);
  Step(0.25);
  // 0 + 0.25 * 2 = 0.5 for the fill, 0.5 + 0.25 * 0.5 = 0.625 for the size.
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.5f);
  EXPECT_FLOAT_EQ(scrollbar->size(), 0.625f);
  Step(0.5);
  EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);  // 1.5 wanted, clamped
  Step(0.25);
  EXPECT_FLOAT_EQ(scrollbar->size(), 1.0f);
  // A null target yields a Tween equal to a default-made one.
  EXPECT_EQ(UiTweens::Fade(nullptr, 1, 1), Tween());
}

}  // namespace
}  // namespace vexora
