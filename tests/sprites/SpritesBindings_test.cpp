/*
 * Runs Lua scripts against the bound animation components and checks the effect from both sides,
 * through script globals and through the C++ objects. The fixture registers the components and
 * bindings, builds the scene, and only then starts the script state. A small Frames class,
 * registered for these tests, hands the fixture's sprites and texts to the scripts through global
 * pointers. Scripts only set things up and record; the test steps the engine between them.
 */
#include "vexora/sprites/SpritesBindings.h"

#include <gtest/gtest.h>

#include <memory>

#include "ScriptTestSupport.h"
#include "SpriteFrames.h"
#include "vexora/assets/TextAsset.h"
#include "vexora/core/BindingModule.h"
#include "vexora/core/BindingRegistry.h"
#include "vexora/core/GameObject.h"
#include "vexora/render/SpriteRenderer.h"
#include "vexora/sprites/SkeletonAnimaCollection.h"
#include "vexora/sprites/SpritesComponents.h"
#include "vexora/sprites/SrcAnimator.h"
#include "vexora/sprites/VorAnimation.h"
#include "vexora/ui/RectTransform.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

// The frames reach the scripts as HUResources would hand them out:
// Frames.Sprite(i), Frames.Text(i).
test::SpriteFrames* gFrames = nullptr;
// Borrowed from the fixture, as are the other two pointers: set in its constructor and null again
// after its destructor.
TextAsset* gPlacement = nullptr;
TextAsset* gBad = nullptr;

class SpritesBindings : public test::EngineFixture {
 protected:
  SpritesBindings() {
    gFrames = &frames_;
    gPlacement = &placement_;
    gBad = &bad_;
    RegisterSpritesComponents();
    RegisterSpritesBindings();
    // The functions capture nothing and read the globals at each call. They therefore serve
    // whichever fixture is alive and do not tie the registration to one test's objects.
    BindingRegistry::Register("spritestest", 1, [](BindingModule& m) {
      m.Class("Frames")
          .Function("Sprite", [](ScriptCall& c) { c.PushObject((*gFrames)[c.Int32(1)]); })
          .Function("Text", [](ScriptCall& c) { c.PushObject(gPlacement); })
          .Function("Bad", [](ScriptCall& c) { c.PushObject(gBad); });
    });
    GameObject* role = GameObject::Create("role");
    GameObject* body = GameObject::Create("body", role->transform());
    renderer_ = body->AddComponent<SpriteRenderer>();
    anim_ = body->AddComponent<VorAnimation>();
    auto* names = body->AddComponent<SkeletonAnimaCollection>();
    names->atk = "attack";
    names->skills = {"fire", "ice"};
    GameObject* icon = GameObject::Create("icon");
    icon->AddComponent<RectTransform>();
    clip_ = icon->AddComponent<SrcAnimator>();
    Step(0.125);
    // Created last, after the bindings are registered and the objects that the scripts look up by
    // name exist.
    lua_ = std::make_unique<test::SignedScripts>();
  }
  ~SpritesBindings() override {
    // The script state goes first, while the frames and texts that its values refer to still
    // exist.
    lua_.reset();
    gFrames = nullptr;
    gPlacement = nullptr;
    gBad = nullptr;
  }

  test::SpriteFrames frames_{3, 40, 60, "walk"};
  // The text holds x and y on separate lines, and the asset's name is the sprite that they belong
  // to.
  TextAsset placement_{"12\n-5", "walk1"};
  // The first line is not a number, so reading this text has to fail.
  TextAsset bad_{"twelve\n-5", "bad"};
  SpriteRenderer* renderer_;
  VorAnimation* anim_;
  SrcAnimator* clip_;
  std::unique_ptr<test::SignedScripts> lua_;
};

TEST_F(SpritesBindings, ScriptsPlayAFrameAnimationAndHearItsEvents) {
  lua_->MustRun(R"lua(
    log = {}
    local anim = VorAnimation.Get(GameObject.Find("body"))
    anim:SetFrames("walk", Frames.Sprite(0), Frames.Sprite(1), Frames.Sprite(2))
        :SetPlacement(Frames.Text())
        :OnFrame(function(i) log[#log + 1] = "frame " .. i end)
        :OnComplete(function() log[#log + 1] = "done" end, "walk")
        :Play(0.125, "walk")
    has = anim:HaveKey("walk")
    key = anim.playingKey
    function Joined() return table.concat(log, ", ") end
  )lua");
  EXPECT_EQ(lua_->Global("has"), "true");
  EXPECT_EQ(lua_->Global("key"), "walk");
  Steps(3, 0.125);
  // Play and three steps of one interval each give four frame notices, with frame 0 noted twice.
  // The completion comes after the notice of the last frame.
  EXPECT_EQ(lua_->Eval("Joined()"), "frame 0, frame 0, frame 1, frame 2, done");
  EXPECT_EQ(renderer_->sprite(), frames_[2]);
  lua_->MustRun(R"lua(
    local anim = VorAnimation.Get(GameObject.Find("body"))
    anim:Play("walk", 1)
    anim:SetHorizontalFlipPic(true)
    anim.curFrame = 2
  )lua");
  // Setting curFrame to 2 shows frames_[1], so the number counts from 1 while the list counts from
  // 0. The change is visible without a step in between.
  EXPECT_EQ(renderer_->sprite(), frames_[1]);
  EXPECT_TRUE(anim_->fan());
  EXPECT_EQ(anim_->curFrame, 2);
  EXPECT_FLOAT_EQ(anim_->placementMap()->at("walk1").x, 48);
}

TEST_F(SpritesBindings, ScriptsReadOnePlacementMapAndShareIt) {
  lua_->MustRun(R"lua(
    local anim = VorAnimation.Get(GameObject.Find("body"))
    local map = anim:ReadPlacement(Frames.Text())
    x, y = map:Get("walk1")
    count = map.count
    missing = map:Get("walk0")
    anim:SetPlacement(map)
    ok, err = pcall(function() anim:ReadPlacement(Frames.Bad()) end)
  )lua");
  // The text says 12 and -5, and the map holds 48 and 20: four times each number, with the sign of
  // y turned.
  EXPECT_EQ(lua_->Global("x"), "48.0");
  EXPECT_EQ(lua_->Global("y"), "20.0");
  EXPECT_EQ(lua_->Global("count"), "1");
  // A sprite name that is not in the map reads as nil and raises no error.
  EXPECT_EQ(lua_->Global("missing"), "<nil>");
  EXPECT_EQ(lua_->Global("ok"), "false");
  // The C++ failure reaches Lua as an error that pcall can catch, and its text names the asset,
  // here bad.
  EXPECT_NE(lua_->Global("err").find("placement bad"), std::string::npos) << lua_->Global("err");
  // The failed read comes after SetPlacement in the script, so this also shows that it leaves the
  // map in use untouched.
  ASSERT_TRUE(anim_->placementMap());
  EXPECT_EQ(anim_->placementMap()->at("walk1"), Vector2(48, 20));
}

TEST_F(SpritesBindings, ScriptsDriveAClipAndReadClipNames) {
  lua_->MustRun(R"lua(
    fired = 0
    local clip = SrcAnimator.Get(GameObject.Find("icon"))
    clip:SetClips(4, true, Frames.Sprite(0), Frames.Sprite(1), Frames.Sprite(2))
        :OnHalf(function() fired = fired + 1 end)
    count = clip.clipsCount
    interval = clip.speedTime
    local names = SkeletonAnimaCollection.Get(GameObject.Find("body"))
    atk = names.atk
    skills = table.concat(names.skills, "+")
  )lua");
  // The loose sprite arguments are gathered into one clip of three, and a speed of 4 gives 1 / 4 =
  // 0.25 s a frame.
  EXPECT_EQ(lua_->Global("count"), "3");
  EXPECT_EQ(lua_->Global("interval"), "0.25");
  EXPECT_EQ(lua_->Global("atk"), "attack");
  EXPECT_EQ(lua_->Global("skills"), "fire+ice");
  Steps(2, 0.25);  // frames 0 and 1 (the middle one)
  EXPECT_EQ(lua_->Global("fired"), "1");
  // Frames 0 and 1 have been shown, so the number already points at the next one to show.
  EXPECT_EQ(clip_->curFrame(), 2);
}

}  // namespace
}  // namespace vexora
