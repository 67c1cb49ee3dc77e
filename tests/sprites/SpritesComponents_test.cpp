/*
 * Checks that templates written as JSON, and clones of their objects, carry the fields of the
 * sprite components. The fixture registers the component types first, then each test parses a
 * template, instantiates it and reads the components back. For SrcAnimator the path field does
 * more than hold a value: it makes the clip load while the object is being created.
 */
#include "vexora/sprites/SpritesComponents.h"

#include <gtest/gtest.h>

#include "SpriteFrames.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Template.h"
#include "vexora/render/RenderComponents.h"
#include "vexora/render/SpriteRenderer.h"
#include "vexora/sprites/SkeletonAnimaCollection.h"
#include "vexora/sprites/SrcAnimator.h"
#include "vexora/sprites/VorAnimation.h"
#include "vexora/sprites/VorUIAnimation.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

// Templates name components by text, so both registrations have to run before a template is
// instantiated.
class SpritesComponentsTest : public test::EngineFixture {
 protected:
  SpritesComponentsTest() {
    RegisterRenderComponents();
    RegisterSpritesComponents();
  }
};

// The values differ from their field names in places, such as cast for magic and hover for
// flyIdle, so a field filled from the wrong key is noticed.
const char* const kRole = R"({"name": "Role", "components": [
  {"type": "VorAnimation", "fields": {"mode": 1, "curFrame": 2, "scaleRate": 2}},
  {"type": "SkeletonAnimaCollection", "fields": {"walk": "walk", "run": "run", "idle": "idle", "atk": "atk1",
    "magic": "cast", "archer": "shoot", "hit": "hurt", "dead": "die", "fly": "fly", "flyIdle": "hover",
    "skills": ["s1", "s2"]}}]})";

TEST_F(SpritesComponentsTest, TemplatesCarryTheFrameAnimationAndTheClipNames) {
  auto tmpl = Template::Parse(kRole);
  ASSERT_TRUE(tmpl);
  GameObject* role = tmpl->Instantiate();
  auto* anim = role->GetComponent<VorAnimation>();
  ASSERT_NE(anim, nullptr);
  // The enum is stored as a number in the template, and 1 reads back as Set.
  EXPECT_EQ(anim->mode, VorAnimation::PlayMode::Set);
  EXPECT_EQ(anim->curFrame, 2);
  EXPECT_FLOAT_EQ(anim->scaleRate(), 2);
  auto* names = role->GetComponent<SkeletonAnimaCollection>();
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names->atk, "atk1");
  EXPECT_EQ(names->flyIdle, "hover");
  EXPECT_EQ(names->skills, (std::vector<std::string>{"s1", "s2"}));

  // A clone carries the same fields.
  GameObject* copy = Instantiate(*role);
  // The clone is made from the live object and not from the template, so the fields have to
  // survive a second copy.
  EXPECT_EQ(copy->GetComponent<SkeletonAnimaCollection>()->magic, "cast");
  EXPECT_EQ(copy->GetComponent<VorAnimation>()->curFrame, 2);
}

TEST_F(SpritesComponentsTest, TemplatesCarryTheInterfaceAnimation) {
  auto tmpl = Template::Parse(R"({"name": "Portrait", "components": [
    {"type": "VorUIAnimation", "fields": {"mode": 1, "curFrame": 4}}]})");
  ASSERT_TRUE(tmpl);
  auto* anim = tmpl->Instantiate()->GetComponent<VorUIAnimation>();
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->mode, VorUIAnimation::PlayMode::Set);
  EXPECT_EQ(anim->curFrame, 4);
}

TEST_F(SpritesComponentsTest, ATemplateClipLoadsItsPathOnAwake) {
  // The strip has to be in place before Instantiate, because the path is loaded during creation.
  // It also has to outlive the checks on its sprites.
  test::ResourceStrip strip("fx/coin", "coin", 4);
  auto tmpl = Template::Parse(R"({"name": "Coin", "components": [
    {"type": "SrcAnimator", "fields": {"path": "fx/coin", "loop": false}}]})");
  ASSERT_TRUE(tmpl);
  auto* clip = tmpl->Instantiate()->GetComponent<SrcAnimator>();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->clipsCount(), 4);
  // Four frames shown twice a second are eight frames a second, and 1 / 8 = 0.125 s each.
  EXPECT_FLOAT_EQ(clip->speedTime, 0.125f);  // two cycles a second
  // The template says loop false, yet loading from the path sets it to true.
  EXPECT_TRUE(clip->loop);                   // the path's clip loops
  // The template has no RectTransform, so the clip draws through a sprite renderer.
  ASSERT_NE(clip->render(), nullptr);
  EXPECT_EQ(clip->render()->sprite()->name(), "coin0");
}

}  // namespace
}  // namespace vexora
