/*
 * Drives a sprite animation component through simulated engine frames and checks which sprite it
 * shows, which events it raises and how it places or flips its objects. The fixture starts one
 * character; tests register frames under a key, play that key and step time, often through Watch,
 * which notes the sprite after each step. curFrame holds the index that the next step will show,
 * so a fresh play leaves it at 0 and the first step shows frame 0 a second time. Later tests cover
 * placement texts, clone suffixes, mirrored pictures, the order inside a fixed step and events
 * that destroy their own component.
 */
#include "vexora/sprites/VorAnimation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpriteFrames.h"
#include "vexora/assets/TextAsset.h"
#include "vexora/core/Behaviour.h"
#include "vexora/core/ExecutionOrder.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Time.h"
#include "vexora/render/SpriteRenderer.h"
#include "vexora/sprites/extendRoleAnition.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

using Mode = VorAnimation::PlayMode;

// Placements come out of float divisions, so each axis is compared within 1e-4. Scales of 1 and -1
// are compared exactly elsewhere.
void ExpectNear(const Vector3& got, const Vector3& want) {
  EXPECT_NEAR(got.x, want.x, 1e-4);
  EXPECT_NEAR(got.y, want.y, 1e-4);
  EXPECT_NEAR(got.z, want.z, 1e-4);
}

// A character: the object "role" at (3, 2, 5) and its child "body" with the
// renderer and the animation, started by one frame.
class VorAnimationTest : public test::EngineFixture {
 protected:
  // The step runs before a sequence exists, so Start is over when a test begins and the first step
  // after a Play already counts as playing time. The listener is added last, which leaves events_
  // holding just what the test itself causes, including the report that Play makes for frame 0.
  VorAnimationTest() {
    role_ = GameObject::Create("role");
    role_->transform()->SetPosition(Vector3(3, 2, 5));
    GameObject* body = GameObject::Create("body", role_->transform());
    renderer_ = body->AddComponent<SpriteRenderer>();
    anim_ = body->AddComponent<VorAnimation>();
    Step(0.125);  // Start
    anim_->OnFrame([this](int i) { events_.push_back(i); });
  }
  std::string Shown() const { return test::Shown(renderer_->sprite()); }
  // Steps `frames` frames of 0.125 s, noting the sprite shown after each.
  std::vector<std::string> Watch(int frames) {
    std::vector<std::string> seen;
    for (int i = 0; i < frames; ++i) {
      Step(0.125);
      seen.push_back(Shown());
    }
    return seen;
  }

  GameObject* role_;
  SpriteRenderer* renderer_;
  VorAnimation* anim_;
  std::vector<int> events_;
  // Sprites are named by prefix and index, walk0 to walk2 and idle0 to idle4, so the name of the
  // shown sprite tells both its sequence and its frame.
  test::SpriteFrames walk_{3, 40, 60, "walk"};
  test::SpriteFrames idle_{5, 40, 60, "idle"};
};

TEST_F(VorAnimationTest, PlaysOneFramePerIntervalAndLoops) {
  anim_->SetFrames("walk", walk_.sprites)->Play(0.125f, "walk");
  EXPECT_EQ(Shown(), "walk0");
  EXPECT_EQ(Watch(7), (std::vector<std::string>{"walk0", "walk1", "walk2", "walk0", "walk1", "walk2", "walk0"}));
  // Frame 0 is shown by the play and again by the first step.
  EXPECT_EQ(events_, (std::vector<int>{0, 0, 1, 2, 0, 1, 2, 0}));
}

// The steps end 0.125, 0.25, 0.375 and 0.5 s after the play. Frame 0 is due at 0.25 and frame 1 at
// 0.5. At half scale the four steps add only 0.25 s of scaled time, which would still show walk0
// at the end.
TEST_F(VorAnimationTest, TheIntervalIsMeasuredInRealTime) {
  anim_->SetFrames("walk", walk_.sprites)->Play(0.25f, "walk");
  Time::SetTimeScale(0.5f);  // scaled time would need four frames per step
  EXPECT_EQ(Watch(4), (std::vector<std::string>{"walk0", "walk0", "walk0", "walk1"}));
  // The time scale is global state, so it is put back to 1 rather than left for later tests.
  Time::SetTimeScale(1);
}

TEST_F(VorAnimationTest, CycleEndEventsFireAtTheStepShowingTheLastFrame) {
  struct Case {
    bool step;  // OnStepComplete instead of OnComplete
    std::vector<int> fires;  // after each of 7 steps
  };
  // With three frames the last one is shown at steps 3 and 6. A complete event fires at step 3 and
  // is then spent, while a step-complete event fires at both, giving counts of 1 and 2 after seven
  // steps.
  for (const Case& c : {Case{false, {0, 0, 1, 1, 1, 1, 1}}, Case{true, {0, 0, 1, 1, 1, 2, 2}}}) {
    anim_->Clear()->SetFrames("walk", walk_.sprites);
    int fires = 0;
    if (c.step)
      anim_->OnStepComplete([&] { ++fires; }, "walk");
    else
      anim_->OnComplete([&] { ++fires; }, "walk");
    // The third argument is the force flag. The fourth, when false, restarts the sequence even if
    // the same key is already playing.
    anim_->Play(0.125f, "walk", false, false);
    std::vector<int> seen;
    for (int i = 0; i < 7; ++i) {
      Step(0.125);
      seen.push_back(fires);
      if (i == 2) {
        EXPECT_EQ(Shown(), "walk2");
      }
    }
    EXPECT_EQ(seen, c.fires) << (c.step ? "OnStepComplete" : "OnComplete");
  }
}

// Both kinds of cycle-end event share one slot per key, so registering the second drops the first.
// Six steps are two cycles of three frames, hence "every" twice and no "once".
TEST_F(VorAnimationTest, ALaterCycleEndEventForTheKeyReplacesTheEarlierOne) {
  std::vector<std::string> heard;
  anim_->SetFrames("walk", walk_.sprites)
      ->OnComplete([&] { heard.push_back("once"); }, "walk")
      ->OnStepComplete([&] { heard.push_back("every"); }, "walk")
      ->Play(0.125f, "walk");
  Watch(6);
  EXPECT_EQ(heard, (std::vector<std::string>{"every", "every"}));
}

TEST_F(VorAnimationTest, AStepCompleteEventMayReplaceItself) {
  int first = 0, second = 0;
  anim_->SetFrames("walk", walk_.sprites);
  anim_->OnStepComplete(
      [&] {
        ++first;
        // This replaces the very callback that is running, so the component must keep the running
        // one alive until it returns. The nine steps end three cycles: the first calls this event,
        // the second calls its one-time replacement, and the third calls nothing.
        anim_->OnComplete([&] { ++second; }, "walk");
      },
      "walk");
  anim_->Play(0.125f, "walk");
  Watch(9);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

// Playing the key that is already playing does not rewind by default. The last step showed walk1,
// so with the new interval walk1 stays for one more step of 0.125 s and walk2 follows at 0.25 s.
TEST_F(VorAnimationTest, ContinuePlayingKeepsTheFrameAndOnlyChangesTheInterval) {
  anim_->SetFrames("walk", walk_.sprites)->Play(0.125f, "walk");
  Watch(2);
  EXPECT_EQ(anim_->curFrame, 2);
  anim_->Play(0.25f, "walk");
  EXPECT_EQ(anim_->curFrame, 2);
  EXPECT_FLOAT_EQ(anim_->playSpeed(), 0.25f);
  EXPECT_EQ(Watch(2), (std::vector<std::string>{"walk1", "walk2"}));  // next step 0.25 s after the last
  anim_->Play(0.125f, "walk", false, false);
  EXPECT_EQ(anim_->curFrame, 0);
  EXPECT_EQ(Shown(), "walk0");
}

// A forced play yields only to another forced play. Clear drops the lock together with the
// registered frames, which is why walk has to be registered again before the unforced play can
// succeed.
TEST_F(VorAnimationTest, AForcedPlayLocksOutUnforcedOnesUntilClear) {
  anim_->SetFrames("walk", walk_.sprites)->SetFrames("idle", idle_.sprites);
  anim_->Play(0.125f, "walk", true);
  anim_->Play(0.125f, "idle");
  EXPECT_EQ(anim_->playingKey(), "walk");
  anim_->Play(0.125f, "idle", true);
  EXPECT_EQ(anim_->playingKey(), "idle");
  anim_->Clear();
  EXPECT_FALSE(anim_->force());
  EXPECT_EQ(anim_->playedSprites(), nullptr);
  anim_->SetFrames("walk", walk_.sprites)->Play(0.125f, "walk");
  EXPECT_EQ(anim_->playingKey(), "walk");
  EXPECT_EQ(Shown(), "walk0");
}

// The key is recorded even though it has no frames, but there is then no sequence to step. The
// renderer is not blanked: walk1 from the second step stays on screen.
TEST_F(VorAnimationTest, AnUnknownKeyStopsThePlayAndLeavesTheLastFrame) {
  anim_->SetFrames("walk", walk_.sprites)->Play(0.125f, "walk");
  Watch(2);
  anim_->Play(0.125f, "fly");
  EXPECT_EQ(anim_->playedSprites(), nullptr);
  EXPECT_EQ(anim_->playingKey(), "fly");
  EXPECT_EQ(Watch(3), std::vector<std::string>(3, "walk1"));
}

TEST_F(VorAnimationTest, SingleFramePlaysClampTheIndexAndChangeNothingElse) {
  anim_->SetFrames("idle", idle_.sprites)->SetFrames("walk", walk_.sprites)->Play(0.125f, "walk");
  Watch(1);
  events_.clear();
  struct Case {
    int index;
    const char* shown;
  };
  // Index 99 is clamped to 4, the last of five frames, and -3 to 0. The cases are ordered so that
  // each one shows a different sprite from the one before, so a call that did nothing would fail.
  for (Case c : {Case{99, "idle4"}, Case{0, "idle0"}, Case{2, "idle2"}, Case{4, "idle4"}, Case{-3, "idle0"}}) {
    anim_->Play("idle", c.index);
    EXPECT_EQ(Shown(), c.shown) << c.index;
  }
  anim_->Play("idle");
  EXPECT_EQ(Shown(), "idle0");
  anim_->Play("fly", 1);
  EXPECT_EQ(Shown(), "idle0");
  EXPECT_TRUE(events_.empty());
  // Still 1 from the single step of walk: showing one frame of another key neither moves the
  // running sequence nor reports a frame event, and an unknown key leaves the sprite as it was.
  EXPECT_EQ(anim_->curFrame, 1);
  EXPECT_EQ(anim_->playingKey(), "walk");
}

TEST_F(VorAnimationTest, ModeSetNeverStepsFrames) {
  anim_->SetFrames("walk", walk_.sprites)->Play(0.125f, "walk");
  Watch(2);
  // Switching to this mode rewinds curFrame from 2 to 0, and time no longer changes the sprite. It
  // stays whatever SetSprite last showed.
  anim_->SetMode(Mode::Set);
  EXPECT_EQ(anim_->curFrame, 0);
  anim_->SetSprite(walk_[2]);
  EXPECT_EQ(Watch(5), std::vector<std::string>(5, "walk2"));
  EXPECT_EQ(events_.back(), 0);  // SetSprite reports the unchanged curFrame
}

TEST_F(VorAnimationTest, ACurFrameOutsideTheSequenceStartsItOver) {
  anim_->SetFrames("walk", walk_.sprites)->Play(0.125f, "walk");
  // With three frames the valid indexes are 0 to 2, so both presets are out of range, one on each
  // side. walk0 may already be on screen, so it is curFrame moving to 1 that proves the step
  // restarted at frame 0.
  for (int preset : {10, -1}) {
    anim_->curFrame = preset;
    Step(0.125);
    EXPECT_EQ(Shown(), "walk0") << preset;
    EXPECT_EQ(anim_->curFrame, 1);
  }
}

TEST_F(VorAnimationTest, AFrameEventThatSwitchesSequenceIsNotOverdrawn) {
  anim_->SetFrames("walk", walk_.sprites)->SetFrames("idle", idle_.sprites)->Play(0.125f, "walk");
  anim_->OnFrame([this](int i) {
    // The nested Play shows idle0 and reports frame 0, which does not match 1, so the event does
    // not recurse. When it returns, the outer step must neither draw walk1 over idle0 nor advance
    // curFrame, which now belongs to idle.
    if (i == 1) anim_->Play(0.125f, "idle");
  });
  Watch(2);
  EXPECT_EQ(Shown(), "idle0");
  EXPECT_EQ(anim_->curFrame, 0);
  anim_->OnFrame([this](int) { anim_->Clear(); });
  Step(0.125);  // the sequence goes in the event; nothing is shown after it
  EXPECT_EQ(Shown(), "idle0");
  EXPECT_EQ(anim_->playedSprites(), nullptr);
}

TEST_F(VorAnimationTest, CharactersOfOneKindShareTheirSequence) {
  GameObject* other = GameObject::Create("other");
  auto* second = other->AddComponent<VorAnimation>();
  // The renderer is added after the animation, and the plays below come before that object's first
  // step. The animation must therefore find its renderer when it needs it, not when it is added.
  auto* secondRenderer = other->AddComponent<SpriteRenderer>();
  anim_->SetFrames("walk", walk_.sprites)->Play(0.125f, "walk");
  second->SetFrames("walk", walk_.sprites)->Play(0.125f, "walk");
  // Equal frame lists give the same stored sequence, compared here by address. A different order
  // of the same sprites is another sequence, and clearing one user must not take it from another.
  EXPECT_EQ(anim_->playedSprites(), second->playedSprites());
  std::vector<Sprite*> reversed(walk_.sprites.rbegin(), walk_.sprites.rend());
  second->SetFrames("back", reversed)->Play(0.125f, "back");
  EXPECT_NE(anim_->playedSprites(), second->playedSprites());
  EXPECT_EQ(test::Shown(secondRenderer->sprite()), "walk2");
  anim_->Clear();  // the other one's sequence stays
  Step(0.125);      // its Start
  Step(0.125);      // frame 0 again
  Step(0.125);
  EXPECT_EQ(test::Shown(secondRenderer->sprite()), "walk1");
}

TEST_F(VorAnimationTest, PlacementWorkedExample) {
  test::SpriteFrames one(1, 40, 60, "hero");
  TextAsset file("12\r\n-5\r\n", "hero0");
  TextAsset* files[] = {&file};
  anim_->SetPlacement(files);
  ASSERT_TRUE(anim_->placementMap());
  EXPECT_EQ(anim_->placementMap()->at("hero0"), Vector2(48, 20));
  anim_->SetFrames("stand", one.sprites)->Play(0.125f, "stand");
  // The file gives 12 and -5; at the default rate of 4, with y negated, that is (48, 20). Half the
  // 40 x 60 sprite, as (20, -30), is added, and the sum (68, -10) is divided by 100.
  ExpectNear(anim_->transform()->localPosition(), Vector3(0.68f, -0.1f, 0));
  // A sprite without an entry sits at the origin.
  anim_->SetFrames("walk", walk_.sprites)->Play(0.125f, "walk");
  ExpectNear(anim_->transform()->localPosition(), Vector3(0, 0, 0));
}

TEST_F(VorAnimationTest, PlacementNeedsARegisteredSprite) {
  test::SpriteFrames stray(1, 40, 60, "stray");
  anim_->SetPlacement(std::make_shared<PlacementMap>(PlacementMap{{"stray0", Vector2(48, 20)}}));
  // Starts away from the origin so that the reset shows. The map has an entry for stray0, but the
  // sprite never went through SetFrames, so the entry is not applied.
  anim_->transform()->SetLocalPosition(Vector3(1, 1, 1));
  anim_->SetSprite(stray[0]);
  ExpectNear(anim_->transform()->localPosition(), Vector3(0, 0, 0));
  anim_->SetPlacement(std::shared_ptr<PlacementMap>());  // absent: the map stays
  EXPECT_EQ(anim_->placementMap()->size(), 1u);
}

TEST_F(VorAnimationTest, ReadPlacementFormats) {
  struct Case {
    const char* text;
    bool entry;
    Vector2 value;
  };
  // Line one is x and line two is y, each times 4 with y negated: 1.5 and 2 become (6, -8).
  // Surrounding spaces and a plus sign are accepted and further lines are ignored. A text of a
  // single line gives no entry and is no error.
  const Case cases[] = {
      {"12\n-5", true, {48, 20}},         {"1.5\r\n2\r\nignored", true, {6, -8}},
      {" 3 \n+4\n", true, {12, -16}},     {"7", false, {}},
  };
  for (const Case& c : cases) {
    TextAsset t(c.text, "a");
    TextAsset* texts[] = {&t};
    auto map = anim_->ReadPlacement(texts);
    ASSERT_EQ(map->contains("a"), c.entry) << c.text;
    if (c.entry) {
      EXPECT_EQ(map->at("a"), c.value) << c.text;
    }
  }
  anim_->SetScaleRate(1);
  TextAsset a("1\n1", "x"), b("2\n3", "x");
  TextAsset* both[] = {&a, &b};
  EXPECT_EQ(anim_->ReadPlacement(both)->at("x"), Vector2(2, -3));  // the later one wins, at the new rate
}

TEST_F(VorAnimationTest, ABadPlacementTextKeepsThePreviousMap) {
  TextAsset good("1\n1", "good");
  TextAsset* first[] = {&good};
  anim_->SetPlacement(first);
  // One bad text rejects the whole read, even with a good one before it. "7\r\n" fails where a
  // plain "7" is skipped, because the line break makes a second, empty line that is not a number.
  for (const char* bad : {"x\n1", "1\n1,5", "7\r\n", "1e\n2"}) {
    TextAsset t(bad, "bad");
    TextAsset* texts[] = {&good, &t};
    EXPECT_THROW(anim_->ReadPlacement(texts), std::invalid_argument) << bad;
    anim_->SetPlacement(texts);
    EXPECT_TRUE(anim_->placementMap()->contains("good"));
    EXPECT_FALSE(anim_->placementMap()->contains("bad"));
  }
  // One error for each of the four SetPlacement calls, which catch the failure and keep the old
  // map. ReadPlacement throws to its caller without logging.
  EXPECT_EQ(log_.Lines(LogLevel::Error).size(), 4u);
}

TEST_F(VorAnimationTest, FlippingFlipsTheParentOnceAndRestoresIt) {
  role_->transform()->SetLocalPosition(Vector3(3, 2, 5));
  // The second call with the same value must do nothing; toggling the scale again would turn the
  // parent back. Flipping also sets the parent's local z to 0, and unflipping does not bring the 5
  // back.
  anim_->SetHorizontalFlipPic(true)->SetHorizontalFlipPic(true);
  EXPECT_EQ(role_->transform()->localScale(), Vector3(-1, 1, 1));
  ExpectNear(role_->transform()->localPosition(), Vector3(3, 2, 0));
  EXPECT_TRUE(anim_->fan());
  anim_->SetHorizontalFlipPic(false);
  EXPECT_EQ(role_->transform()->localScale(), Vector3(1, 1, 1));
  ExpectNear(role_->transform()->localPosition(), Vector3(3, 2, 0));
  anim_->SetHorizontalFlipPic(true)->Clear();
  EXPECT_EQ(role_->transform()->localScale(), Vector3(1, 1, 1));
  EXPECT_FALSE(anim_->fan());
}

TEST_F(VorAnimationTest, SetFramesClearsCloneSuffixesUnlessAsked) {
  test::SpriteFrames copies(2, 4, 4, "run");
  copies[0]->SetName("run0(Clone)");
  copies[1]->SetName("run1(Clone)");
  // Passing false leaves the names alone. By default SetFrames renames the sprites themselves, so
  // other holders of them see the change. The names matter because placements are looked up by
  // sprite name.
  anim_->SetFrames("kept", std::vector<Sprite*>{copies[1]}, false);
  EXPECT_EQ(copies[1]->name(), "run1(Clone)");
  anim_->SetFrames("run", copies.sprites);
  EXPECT_EQ(copies[0]->name(), "run0");
  EXPECT_EQ(copies[1]->name(), "run1");
  EXPECT_TRUE(anim_->HaveKey("run"));
  EXPECT_TRUE(anim_->HaveKey("kept"));
  EXPECT_FALSE(anim_->HaveKey("Run"));
  ASSERT_NE(anim_->spriteSize(copies[0]), nullptr);
  // Half of the 4 x 4 sprite with the height negated, the offset that placement adds for a
  // registered sprite.
  EXPECT_EQ(*anim_->spriteSize(copies[0]), Vector2(2, -2));
}

TEST(extendRoleAnition, ClearCloneRemovesEveryOccurrence) {
  struct Case {
    const char* name;
    const char* cleared;
  };
  // Names are cleared in one pass: in "(Clo(Clone)ne)" the inner suffix goes and the "(Clone)"
  // formed by the remaining parts stays. The result refers to the caller's own list, and null
  // entries are passed over.
  for (Case c : {Case{"walk_0(Clone)", "walk_0"}, Case{"a(Clone)b(Clone)", "ab"}, Case{"(Clone)(Clone)", ""},
                 Case{"(Clo(Clone)ne)", "(Clone)"}, Case{"plain", "plain"}}) {
    test::SpriteFrames one(1, 2, 2);
    one[0]->SetName(c.name);
    std::vector<Sprite*> list{one[0], nullptr};
    auto out = extendRoleAnition::ClearClone(list);
    EXPECT_EQ(out.data(), list.data());
    EXPECT_EQ(one[0]->name(), c.cleared) << c.name;
  }
  EXPECT_TRUE(extendRoleAnition::ClearClone({}).empty());
}

TEST(VorAnimationPictures, HorizontalFlipMirrorsTheColumnsOfTheSpritesPicture) {
  // A 4 x 2 sheet: columns red, green, blue, white; the sprite is the two
  // left columns.
  Texture2D sheet(4, 2, "sheet");
  const Color32 colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) sheet.SetPixel32(x, y, colours[x]);
  auto left = Sprite::Create(&sheet, Rect(0, 0, 2, 2), Vector2(0.25f, 0.5f), 32, "left");
  auto flipped = VorAnimation::HorizontalFlipPic(left.get());
  ASSERT_TRUE(flipped.sprite);
  Texture2D& t = *flipped.texture;
  EXPECT_EQ(t.width(), 4);
  EXPECT_EQ(t.height(), 2);
  EXPECT_EQ(t.updateCount(), 1u);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(t.GetPixel32(x, y), colours[3 - x]) << x << "," << y;
  // The sprite shows green then red: its own picture, mirrored.
  const Rect r = flipped.sprite->rect();
  // The whole sheet is mirrored, so the rectangle has to move with its picture: 4 - 0 - 2 = 2. The
  // pivot is carried over as it is, and the new sprite uses 100 pixels per unit instead of the
  // source's 32.
  EXPECT_EQ(r, Rect(2, 0, 2, 2));
  EXPECT_EQ(t.GetPixel32(static_cast<int>(r.x), 0), colours[1]);
  EXPECT_EQ(t.GetPixel32(static_cast<int>(r.x) + 1, 0), colours[0]);
  EXPECT_EQ(flipped.sprite->pivot(), Vector2(0.25f, 0.5f));
  EXPECT_FLOAT_EQ(flipped.sprite->pixelsPerUnit(), 100.0f);
  EXPECT_FALSE(VorAnimation::HorizontalFlipPic(nullptr).sprite);
}

// Works on a whole texture rather than a sprite. The red values 0, 100 and 200 from row 0 up come
// out as 200, 100 and 0.
TEST(VorAnimationPictures, VerticalFlipReversesTheRows) {
  Texture2D column(1, 3, "column");
  for (int y = 0; y < 3; ++y) column.SetPixel32(0, y, Color32(static_cast<std::uint8_t>(y * 100), 0, 0, 255));
  auto flipped = VorAnimation::VerticalFlipPic(&column);
  ASSERT_TRUE(flipped);
  for (int y = 0; y < 3; ++y) EXPECT_EQ(flipped->GetPixel32(0, y).r, (2 - y) * 100);
  EXPECT_EQ(flipped->updateCount(), 1u);
  EXPECT_EQ(VorAnimation::VerticalFlipPic(nullptr), nullptr);
}

class FixedNote : public Behaviour {
 public:
  // Borrowed, and it must be set before the first fixed step, since FixedUpdate uses it without a
  // check.
  test::Journal* journal = nullptr;
  void FixedUpdate() override { journal->push_back("fixed"); }
};

// Within each fixed step the characters step after every FixedUpdate of
// that step, so a frame owed twice advances twice.
TEST_F(VorAnimationTest, StepsAfterEachFixedStepsFixedUpdates) {
  ExecutionOrder::Set<FixedNote>(1000);
  GameObject::Create("other")->AddComponent<FixedNote>()->journal = &j;
  // With an interval of 0 a frame is due in every fixed step, so the 0.04 s step below has to
  // advance twice.
  anim_->SetFrames("walk", walk_.sprites)->Play(0, "walk");
  anim_->OnFrame([this](int i) { j.push_back("frame " + std::to_string(i)); });
  Step(0.02);  // Start of the note; frame 0 steps
  j.clear();
  Step(0.04);  // two fixed steps
  // The order is set for the type, not for one object, so it is reset before the test ends.
  ExecutionOrder::Reset();
  EXPECT_EQ(j, (test::Journal{"fixed", "frame 1", "fixed", "frame 2"}));
}

TEST_F(VorAnimationTest, DisabledItStandsStillAndEnabledAgainItGoesOn) {
  anim_->SetFrames("walk", walk_.sprites)->Play(0.125f, "walk");
  EXPECT_EQ(Watch(2), (std::vector<std::string>{"walk0", "walk1"}));
  anim_->SetEnabled(false);
  EXPECT_EQ(Watch(2), (std::vector<std::string>{"walk1", "walk1"}));
  anim_->SetEnabled(true);
  // Time spent disabled is not made up: the sequence goes on with walk2, the frame after the one
  // left standing. Deactivating the parent halts it in the same way, so walk0 stays where walk1
  // was due.
  EXPECT_EQ(Watch(2), (std::vector<std::string>{"walk2", "walk0"}));
  role_->SetActive(false);
  EXPECT_EQ(Watch(1), (std::vector<std::string>{"walk0"}));
}

// An event may destroy its own component; the step then touches it no more.
TEST_F(VorAnimationTest, AnEventThatDestroysTheAnimationEndsItsStep) {
  for (bool atCycleEnd : {false, true}) {
    GameObject* body = GameObject::Create("other body");
    body->AddComponent<SpriteRenderer>();
    auto* other = body->AddComponent<VorAnimation>();
    other->SetFrames("walk", walk_.sprites)->Play(0, "walk");
    Step(0.02);  // Start
    other->curFrame = 2;  // the last frame: this step ends the cycle
    if (atCycleEnd)
      other->OnComplete([other] { Object::DestroyImmediate(other); }, "walk");
    else
      other->OnFrame([other](int) { Object::DestroyImmediate(other); });
    Step(0.02);
    EXPECT_EQ(body->GetComponent<VorAnimation>(), nullptr) << "at cycle end " << atCycleEnd;
  }
}

}  // namespace
}  // namespace vexora
