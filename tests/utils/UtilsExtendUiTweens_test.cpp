/*
 * Checks the tween and coroutine helpers of UtilsExtend by their visible effect: a test builds an
 * interface or scene object, starts a helper on it, advances time by fixed frames and reads back
 * the text, size or fill. Label and Run serve the text tests, one making the object and the other
 * stepping time and collecting what it shows. TweenManager::Kill doubles as a probe, since its
 * count tells how many tweens are registered under an object. The last test drives Invoker as a
 * coroutine on an otherwise empty Behaviour.
 */
#include "vexora/utils/UtilsExtendUiTweens.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "vexora/assets/Sprite.h"
#include "vexora/assets/Texture2D.h"
#include "vexora/core/Behaviour.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Time.h"
#include "vexora/render/SpriteRenderer.h"
#include "vexora/tween/TweenManager.h"
#include "vexora/ui/Image.h"
#include "vexora/ui/ScrollRect.h"
#include "vexora/ui/Scrollbar.h"
#include "vexora/ui/Text.h"
#include "vexora_test/UiFixture.h"

namespace vexora {
namespace {

class UtilsExtendUiTweensTest : public test::UiFixture {
 protected:
  Text* Label(const std::string& shown) {
    Text* t = AddRect("label", canvas(), {0, 0}, {200, 40}, false)->gameObject()->AddComponent<Text>();
    t->SetText(shown);
    return t;
  }
  // The label's texts, one per frame, for `frames` frames of 0.02 s.
  std::vector<std::string> Run(Text* label, int frames) {
    std::vector<std::string> seen;
    for (int i = 0; i < frames; ++i) {
      Step(0.02);
      // A text equal to the last one recorded is skipped, so the result holds changes rather than
      // one entry per frame. With at least one frame it is never empty, which callers rely on when
      // they use back().
      if (seen.empty() || seen.back() != label->text()) seen.push_back(label->text());
    }
    return seen;
  }
};

TEST_F(UtilsExtendUiTweensTest, NumToCountsInGroupedWholeNumbers) {
  Text* label = Label("1,200");
  UtilsExtend::NumTo(*label, 1500, 1.0f).SetEase(Ease::Linear);
  // 25 frames of 0.02 s are 0.5 s of the 1 s tween. Linear easing makes that 1200 + 300 x 0.5 =
  // 1350; another easing would give a different midpoint.
  Steps(25, 0.02);  // half way
  EXPECT_EQ(label->text(), "1,350");
  // The 0.8 s run here outlasts the 0.5 s left, so the last recorded text is the end value.
  const std::vector<std::string> rest = Run(label, 40);
  EXPECT_EQ(rest.back(), "1,500");
  // From 1,350 to 1,500 a number has four digits and one comma, so a missing separator or a stray
  // decimal in a frame changes the length.
  for (const std::string& s : rest) {
    EXPECT_EQ(s.size(), 5u) << s;
    EXPECT_EQ(s[1], ',') << s;
  }

  // Unreadable text starts from 0; equal values still run and end grouped.
  Text* odd = Label("abc");
  UtilsExtend::NumTo(*odd, std::int64_t{2000000}, 0.1f);
  Text* same = Label("42");
  // Whole numbers get a running tween even from 42 to 42, so a completion callback still has
  // something to wait for. The floating version below makes none in that case.
  const Tween t = UtilsExtend::NumTo(*same, 42);
  EXPECT_TRUE(t.IsActive());
  Steps(30, 0.02);
  EXPECT_EQ(odd->text(), "2,000,000");
  EXPECT_EQ(same->text(), "42");
  EXPECT_FALSE(t.IsActive());

  // Negative and whitespace-wrapped numbers are read too.
  Text* debt = Label(" -1,000 ");
  UtilsExtend::NumTo(*debt, -3000, 0.2f).SetEase(Ease::Linear);
  // Half of the 0.2 s has passed: -1000 + (-2000 x 0.5) = -2000.
  Steps(5, 0.02);
  EXPECT_EQ(debt->text(), "-2,000");
}

TEST_F(UtilsExtendUiTweensTest, NumToTargetsTheLabel) {
  Text* label = Label("0");
  UtilsExtend::NumTo(*label, 100);
  // The label itself is the key for Kill. No frame has run yet and a kill does not jump to the end
  // value, so the text stays "0" through the following 0.8 s.
  EXPECT_EQ(TweenManager::Kill(label), 1);
  Steps(40, 0.02);
  EXPECT_EQ(label->text(), "0");
}

TEST_F(UtilsExtendUiTweensTest, FloatingNumToWritesPlainDecimals) {
  Text* f = Label("2.5");
  UtilsExtend::NumTo(*f, 2.5f, 0.5f);  // already there: no tween, no change
  EXPECT_EQ(TweenManager::ActiveCount(), 0);
  EXPECT_EQ(f->text(), "2.5");

  UtilsExtend::NumTo(*f, 0.1f, 0.5f);
  Step(0.02);
  EXPECT_NE(f->text(), "2.5");
  Steps(30, 0.02);
  EXPECT_EQ(f->text(), "0.1");  // float 0.1 to 7 digits, trailing zeros dropped

  Text* d = Label("1,000");
  // In double the sum is 0.30000000000000004. The excess lies beyond the 15 digits written, so the
  // text rounds to a plain 0.3.
  UtilsExtend::NumTo(*d, 0.1 + 0.2, 0.5f);
  Steps(30, 0.02);
  EXPECT_EQ(d->text(), "0.3");  // 15 digits: 0.300000000000000

  Text* big = Label("0");
  // 12345678 fits a float exactly, so the rounding to 12345680 comes from the 7 digits of the
  // output and not from storage.
  UtilsExtend::NumTo(*big, 12345678.0f, 0.1f);
  Steps(10, 0.02);
  EXPECT_EQ(big->text(), "12345680");  // 7 significant digits, no exponent

  Text* bad = Label("很多");
  // Unlike the whole-number version, which starts from 0, the floating one refuses unreadable
  // text: it logs an error and leaves the label alone.
  UtilsExtend::NumTo(*bad, 3.0, 0.1f);
  Steps(10, 0.02);
  EXPECT_EQ(bad->text(), "很多");
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "NumTo: '很多' is not a number"));
}

TEST_F(UtilsExtendUiTweensTest, AlphaKeepsTheColour) {
  Text* label = Label("hi");
  label->SetColor({0.2f, 0.4f, 0.6f, 1});
  // Takes effect at once, without a frame in between; red, green and blue are carried over.
  UtilsExtend::Alpha(*label, 0.25f);
  EXPECT_EQ(label->color(), Color(0.2f, 0.4f, 0.6f, 0.25f));
}

TEST_F(UtilsExtendUiTweensTest, FillAmountTilesTheLeftPart) {
  Texture2D texture(256, 64);
  // 200 x 50 pixels, but 50 pixels per unit: the fill still takes 100.
  std::unique_ptr<Sprite> bar = Sprite::Create(&texture, {0, 0, 200, 50}, {0.5f, 0.5f}, 50.0f);
  auto* render = GameObject::Create("hp")->AddComponent<SpriteRenderer>();
  render->transform()->SetLocalScale({3, 3, 1});

  UtilsExtend::FillAmount(*render, 0.5f);  // no sprite: nothing
  EXPECT_EQ(render->drawMode(), SpriteDrawMode::Simple);

  render->SetSprite(bar.get());
  struct Case {
    float val;
    float width;
  };
  // At 100 pixels per unit the full sprite is 2 x 0.5 units, where its own 50 would give 4 x 1.
  // The value is clamped to 0..1, so -2 acts as 0 and 1.5 as 1. An empty bar gets the width 1e-7
  // instead of 0, and 0.25 gives 2 x 0.25 = 0.5.
  for (const Case& c : std::vector<Case>{{0.5f, 1.0f}, {0, 1e-7f}, {-2, 1e-7f}, {1.5f, 2.0f}, {1, 2.0f}, {0.25f, 0.5f}}) {
    UtilsExtend::FillAmount(*render, c.val);
    EXPECT_EQ(render->drawMode(), SpriteDrawMode::Tiled);
    EXPECT_FLOAT_EQ(render->size().x, c.width) << c.val;
    EXPECT_FLOAT_EQ(render->size().y, 0.5f);
  }
  // The switch from Simple to Tiled resets the scale of 3 set above to 1.
  EXPECT_EQ(render->transform()->localScale(), Vector3(1, 1, 1));
  // Already tiled: the scale is left alone.
  render->transform()->SetLocalScale({2, 1, 1});
  UtilsExtend::FillAmount(*render, 0.5f);
  EXPECT_EQ(render->transform()->localScale(), Vector3(2, 1, 1));
}

TEST_F(UtilsExtendUiTweensTest, SizeToPicksFillOrSizeByTheTargetGraphic) {
  // Fill (0.2) and size (0.4) start out different, so the checks can tell which of the two a tween
  // moved.
  auto make = [&](Image::Type type) {
    RectTransform* r = AddRect("bar", canvas(), {0, 0}, {200, 20});
    auto* bar = r->gameObject()->AddComponent<Scrollbar>();
    auto* image = r->gameObject()->GetComponent<Image>();
    image->SetType(type);
    image->SetFillAmount(0.2f);
    bar->targetGraphic = image;
    bar->SetSize(0.4f);
    return bar;
  };
  Scrollbar* filled = make(Image::Type::Filled);
  Scrollbar* plain = make(Image::Type::Simple);
  UtilsExtend::SizeTo(*filled, 0.8f, 0.2f);
  UtilsExtend::SizeTo(*plain, 0.8f);
  // For a filled graphic the bar's size goes to 1 at the call, before a frame has run, and the
  // fill amount alone shows the progress.
  EXPECT_FLOAT_EQ(filled->size(), 1.0f);
  Steps(30, 0.02);
  auto* filledImage = static_cast<Image*>(filled->targetGraphic.get());
  EXPECT_FLOAT_EQ(filledImage->fillAmount(), 0.8f);
  EXPECT_FLOAT_EQ(filled->size(), 1.0f);
  EXPECT_FLOAT_EQ(plain->size(), 0.8f);
  EXPECT_FLOAT_EQ(static_cast<Image*>(plain->targetGraphic.get())->fillAmount(), 0.2f);

  // Both have the bar as their target.
  UtilsExtend::SizeTo(*filled, 0.1f);
  UtilsExtend::SizeTo(*plain, 0.1f);
  EXPECT_EQ(TweenManager::Kill(filled), 1);
  EXPECT_EQ(TweenManager::Kill(plain), 1);

  auto* scroll = AddRect("view", canvas(), {0, 0}, {100, 100})->gameObject()->AddComponent<ScrollRect>();
  // No content is assigned to this view, and both calls answer with a tween that is not active.
  EXPECT_FALSE(UtilsExtend::ScrollToX(*scroll, 1, 1).IsActive());
  EXPECT_FALSE(UtilsExtend::ScrollToY(*scroll, 1, 1).IsActive());
}

TEST_F(UtilsExtendUiTweensTest, WaitForSecondsIsACancellableTimer) {
  Text* form = Label("");
  int fired = 0;
  UtilsExtend::WaitForSeconds(*form, 0.5f).OnComplete([&] { ++fired; });
  // 0.4 s is still short of the 0.5 s wait; the next ten frames bring it to 0.6 s.
  Steps(20, 0.02);
  EXPECT_EQ(fired, 0);
  Steps(10, 0.02);
  EXPECT_EQ(fired, 1);

  UtilsExtend::WaitForSeconds(*form, 0.5f).OnComplete([&] { ++fired; });
  Steps(5, 0.02);
  // Killing the timer after 0.1 s drops its completion callback, so the count stays at 1 although
  // 0.8 s more pass.
  EXPECT_EQ(TweenManager::Kill(form), 1);
  Steps(40, 0.02);
  EXPECT_EQ(fired, 1);
}

// Runs routines for the tests.
class Runner : public Behaviour {};

// Notes -2 once `inner` has ended.
Routine AfterInner(Routine inner, std::vector<double>* calls) {
  co_await std::move(inner);
  calls->push_back(-2);
}

TEST_F(UtilsExtendUiTweensTest, InvokerWaitsThenCallsOnce) {
  auto* runner = GameObject::Create("runner")->AddComponent<Runner>();
  std::vector<double> calls;
  runner->StartCoroutine(UtilsExtend::Invoker([&] { calls.push_back(Time::timeAsDouble()); }, 0.3f));
  Steps(14, 0.02);  // 0.28 s
  EXPECT_TRUE(calls.empty());
  Steps(10, 0.02);
  ASSERT_EQ(calls.size(), 1u);
  // The clock's absolute value is compared, so the test counts on time starting near zero. The
  // tolerance is one 0.02 s frame plus a little for rounding.
  EXPECT_NEAR(calls[0], 0.3, 0.021);

  // Without a wait it calls in the first frame; what it returns is the last wait.
  bool done = false;
  auto body = [&]() -> UtilsExtend::InvokerWait {
    calls.push_back(-1);
    return WaitUntil{[&] { return done; }};
  };
  // The body notes -1 and AfterInner notes -2 once Invoker is finished, so two entries mean that
  // the returned wait is still holding it. The lambda reads `done` by reference, which lets the
  // test release the wait from outside.
  runner->StartCoroutine(AfterInner(UtilsExtend::Invoker(body), &calls));
  Step();
  EXPECT_EQ(calls.size(), 2u);
  Steps(5);
  EXPECT_EQ(calls.size(), 2u);  // still waiting for `done`
  done = true;
  Step();
  EXPECT_EQ(calls, (std::vector<double>{calls[0], -1, -2}));
}

}  // namespace
}  // namespace vexora
