/*
 * Checks the sprite animation that runs on a user interface image, where a frame is placed through
 * its rectangle instead of a world position. The fixture builds a panel with a portrait child and
 * starts it with one step; tests then register frames under a key, play them and read back the
 * image, the rectangle and the reported frames. The sequences step as in the world animation, but
 * a play always rewinds, placement offsets are used at their own scale, and flipping also shifts
 * the parent.
 */
#include "vexora/sprites/VorUIAnimation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpriteFrames.h"
#include "vexora/assets/TextAsset.h"
#include "vexora/core/GameObject.h"
#include "vexora/ui/Image.h"
#include "vexora/ui/RectTransform.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

void ExpectNear(const Vector2& got, const Vector2& want) {
  EXPECT_NEAR(got.x, want.x, 1e-4);
  EXPECT_NEAR(got.y, want.y, 1e-4);
}

// A panel rectangle at (100, -30) with a portrait child carrying the image
// and the animation, started by one frame.
class VorUIAnimationTest : public test::EngineFixture {
 protected:
  // The panel's position and scale are what flipping changes, so it gets a position other than
  // zero. Frame reports are collected only after the start step.
  VorUIAnimationTest() {
    GameObject* panel = GameObject::Create("panel");
    panel_ = panel->AddComponent<RectTransform>();
    panel_->SetSizeDelta(Vector2(300, 300));
    panel_->SetAnchoredPosition(Vector2(100, -30));
    GameObject* portrait = GameObject::Create("portrait", panel_);
    self_ = portrait->AddComponent<RectTransform>();
    image_ = portrait->AddComponent<Image>();
    anim_ = portrait->AddComponent<VorUIAnimation>();
    Step(0.125);
    anim_->OnFrame([this](int i) { events_.push_back(i); });
  }
  std::string Shown() const { return test::Shown(image_->sprite().get()); }

  RectTransform* panel_;
  RectTransform* self_;
  Image* image_;
  VorUIAnimation* anim_;
  std::vector<int> events_;
  test::SpriteFrames big_{3, 40, 60, "big"};
  test::SpriteFrames small_{5, 10, 20, "small"};
};

TEST_F(VorUIAnimationTest, FramesSitByTheirTopLeftCornerAtNativeSize) {
  EXPECT_EQ(self_->pivot(), Vector2(0, 1));
  TextAsset file("12\r\n-5\r\n", "big1");
  TextAsset* files[] = {&file};
  anim_->SetPlacement(files);
  // Here the default rate is 1, so 12 and -5 become (12, 5), with only y negated.
  EXPECT_EQ(anim_->placementMap()->at("big1"), Vector2(12, 5));
  anim_->SetFrames("talk", big_.sprites)->Play(0.125f, "talk");
  ExpectNear(self_->anchoredPosition(), Vector2(0, 0));
  EXPECT_EQ(self_->sizeDelta(), Vector2(40, 60));
  Step(0.125);
  // The first step repeats big0 and the second reaches big1, the frame that has the entry.
  Step(0.125);
  EXPECT_EQ(Shown(), "big1");
  ExpectNear(self_->anchoredPosition(), Vector2(12, 5));
  // The top-left corner in the parent's space: anchor (the parent's centre) + (12, 5).
  const Rect r = self_->rect();
  // With the pivot at the top left, that corner is the rectangle's own origin. No half size has to
  // be added to the offset, unlike in the world animation.
  ExpectNear(Vector2(r.xMin(), r.yMax()), Vector2(0, 0));
  ExpectNear(Vector2(self_->localPosition().x, self_->localPosition().y), Vector2(12, 5));

  anim_->SetSprite(small_[0]);  // unregistered, no entry: at the anchor, its own size
  ExpectNear(self_->anchoredPosition(), Vector2(0, 0));
  EXPECT_EQ(self_->sizeDelta(), Vector2(10, 20));
  anim_->SetPlacement(std::make_shared<PlacementMap>(PlacementMap{{"small0", Vector2(-3, 4)}}));
  anim_->SetSprite(small_[0]);  // an entry applies to any sprite
  ExpectNear(self_->anchoredPosition(), Vector2(-3, 4));
}

TEST_F(VorUIAnimationTest, EveryPlayRestartsTheSequence) {
  anim_->SetFrames("talk", big_.sprites)->Play(0.125f, "talk");
  Step(0.125);
  Step(0.125);
  EXPECT_EQ(Shown(), "big1");
  anim_->Play(0.125f, "talk");
  EXPECT_EQ(anim_->curFrame, 0);
  EXPECT_EQ(Shown(), "big0");
  anim_->Play(0.125f, "talk");
  // The first play reports 0, the two steps report 0 and 1, and the two later plays report 0 each.
  // The last one rewinds too, although the sequence was already at its start.
  EXPECT_EQ(events_, (std::vector<int>{0, 0, 1, 0, 0}));
}

TEST_F(VorUIAnimationTest, StepsLoopAndReportCycleEndsLikeTheWorldAnimation) {
  int ends = 0;
  anim_->SetFrames("talk", big_.sprites)->OnStepComplete([&] { ++ends; }, "talk")->Play(0.125f, "talk", true);
  std::vector<std::string> seen;
  for (int i = 0; i < 7; ++i) {
    Step(0.125);
    seen.push_back(Shown());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"big0", "big1", "big2", "big0", "big1", "big2", "big0"}));
  // The last of three frames is shown at steps 3 and 6, so seven steps end two cycles.
  EXPECT_EQ(ends, 2);
  anim_->Play(0.125f, "other");  // locked by the forced play
  EXPECT_EQ(anim_->playingKey(), "talk");
  anim_->SetMode(VorUIAnimation::PlayMode::Set);
  Step(0.125);
  Step(0.125);
  // Step 7 showed big0 and big1 would be next; in this mode it stays away although two intervals
  // pass.
  EXPECT_EQ(Shown(), "big0");
}

TEST_F(VorUIAnimationTest, PlayFrameClampsAndLeavesThePlay) {
  anim_->SetFrames("small", small_.sprites)->SetFrames("talk", big_.sprites)->Play(0.125f, "talk");
  events_.clear();
  struct Case {
    int index;
    const char* shown;
  };
  // Indexes are clamped to 0 to 4 for the five frames. The calls report no frame and leave "talk"
  // as the playing key; an unknown key changes nothing.
  for (Case c : {Case{99, "small4"}, Case{0, "small0"}, Case{3, "small3"}, Case{-1, "small0"}}) {
    anim_->PlayFrame("small", c.index);
    EXPECT_EQ(Shown(), c.shown) << c.index;
  }
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(anim_->playingKey(), "talk");
  anim_->PlayFrame("none", 0);
  EXPECT_EQ(Shown(), "small0");
}

TEST_F(VorUIAnimationTest, FlippingMirrorsTheParentFiftyUnitsRight) {
  anim_->SetHorizontalFlipPic(true)->SetHorizontalFlipPic(true);
  EXPECT_EQ(panel_->localScale(), Vector3(-1, 1, 1));
  // The x position goes from 100 to 150 once, although the flip is asked for twice. Turning it off
  // or calling Clear has to take the same 50 back, or the panel would drift with each flip.
  ExpectNear(panel_->anchoredPosition(), Vector2(150, -30));
  anim_->SetHorizontalFlipPic(false);
  EXPECT_EQ(panel_->localScale(), Vector3(1, 1, 1));
  ExpectNear(panel_->anchoredPosition(), Vector2(100, -30));
  anim_->SetHorizontalFlipPic(true)->Clear();
  ExpectNear(panel_->anchoredPosition(), Vector2(100, -30));
  EXPECT_FALSE(anim_->fan());
  EXPECT_FALSE(anim_->HaveKey("talk"));
}

}  // namespace
}  // namespace vexora
