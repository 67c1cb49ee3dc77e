/*
 * Builds objects from JSON templates and checks that the animation components receive their fields
 * and load the assets those fields name. The fixture packs a skeleton, three sprites and a clip
 * into a bundle in memory and installs it as the Resources bundle, where the paths in the
 * templates are looked up. One test covers loading, playing and cloning, the other covers paths
 * that lead nowhere.
 */
#include "vexora/animation/AnimationComponents.h"

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "SkeletonFixture.h"
#include "vexora/animation/Animation.h"
#include "vexora/animation/SkeletonAnimation.h"
#include "vexora/assets/AssetBundle.h"
#include "vexora/assets/AssetBundleBuilder.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Template.h"
#include "vexora/render/Resources.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

// A view without a copy: the text behind s has to outlive the span.
std::span<const std::uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// A resources bundle with the test skeleton, its sprites and a clip.
class AnimationComponentsTest : public test::EngineFixture {
 protected:
  AnimationComponentsTest() {
    RegisterAnimationComponents();
    AssetBundleBuilder b("resources");
    const auto png = test::PixelTexture(Color32(1, 2, 3, 255))->EncodeToPNG();
    // The three sprites share one encoded image, since their pixels are not compared here.
    for (const char* sprite : {"fig/body", "fig/open", "fig/closed"}) EXPECT_TRUE(b.AddTexture(sprite, "", png));
    EXPECT_TRUE(b.AddAsset("fig/arm", "arm", "SkeletonData", Bytes(test::kArmSkeleton)));
    // The clip carries a single event, which the clip's event count is checked against below.
    EXPECT_TRUE(b.AddAsset("fig/swing", "swing", "AnimationClip",
                           Bytes(R"({"length": 1, "events": [{"time": 0.5, "functionName": "OnHit"}]})")));
    std::string error;
    auto bytes = b.Build(&error);
    EXPECT_TRUE(bytes) << error;
    Resources::SetBundle(AssetBundle::LoadFromMemory(*bytes, &error));
  }
  // The bundle is set globally, so it is taken out again to keep it from reaching the next test.
  ~AnimationComponentsTest() override { Resources::SetBundle(nullptr); }
};

// The values differ from one another, and the clip player is told not to start by itself, so that
// a field that was not applied shows up in the checks.
const char* const kFigure = R"({"name": "Figure", "components": [
  {"type": "SkeletonAnimation", "fields": {"skeletonDataPath": "fig/arm", "animationName": "walk", "loop": true,
                                           "timeScale": 2, "scale": 0.1, "sortingOrder": 3}},
  {"type": "Animation", "fields": {"clip": "fig/swing", "speed": 0.5, "playAutomatically": false}}]})";

TEST_F(AnimationComponentsTest, TemplatesCarryTheSkeletonAndTheClipPlayer) {
  auto tmpl = Template::Parse(kFigure);
  ASSERT_TRUE(tmpl);
  GameObject* figure = tmpl->Instantiate();
  auto* skel = figure->GetComponent<SkeletonAnimation>();
  ASSERT_TRUE(skel && skel->skeleton());
  EXPECT_EQ(skel->skeletonDataPath(), "fig/arm");
  EXPECT_EQ(skel->sortingOrder(), 3);
  EXPECT_FLOAT_EQ(skel->scale, 0.1f);
  // With timeScale 2 this step moves the track by 0.1 * 2 = 0.2 s.
  Step(0.1);
  ASSERT_TRUE(skel->state()->GetCurrent(0));
  EXPECT_EQ(skel->state()->GetCurrent(0)->animation().name, "walk");
  EXPECT_NEAR(skel->state()->GetCurrent(0)->trackTime(), 0.2f, 1e-5f);  // at twice the speed
  auto* anim = figure->GetComponent<Animation>();
  ASSERT_TRUE(anim->clip());
  EXPECT_EQ(anim->clip()->events().size(), 1u);
  // A step has already passed, so this shows playAutomatically being respected rather than a
  // player that has not had its turn.
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_FLOAT_EQ(anim->speed, 0.5f);

  // A clone gets the same fields.
  GameObject* copy = Instantiate(*figure);
  auto* copied = copy->GetComponent<SkeletonAnimation>();
  EXPECT_EQ(copied->skeletonDataPath(), "fig/arm");
  EXPECT_EQ(copied->animationName(), "walk");
  EXPECT_FLOAT_EQ(copied->timeScale, 2);
  // Compares pointers: the clone uses the same clip object as the original.
  EXPECT_EQ(copy->GetComponent<Animation>()->clip(), anim->clip());
}

// A bad path does not stop the template: parsing succeeds, the component is still created, and the
// failure appears as an error in the log once the object is instantiated.
TEST_F(AnimationComponentsTest, AMissingSkeletonOrClipIsReported) {
  auto tmpl = Template::Parse(R"({"name": "F", "components": [
    {"type": "SkeletonAnimation", "fields": {"skeletonDataPath": "fig/none"}}]})");
  ASSERT_TRUE(tmpl);
  GameObject* f = tmpl->Instantiate();
  EXPECT_FALSE(f->GetComponent<SkeletonAnimation>()->skeleton());
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "skeleton data 'fig/none' not found"));
  std::string error;
  auto bad = Template::Parse(R"({"name": "G", "components": [{"type": "Animation", "fields": {"clip": "fig/none"}}]})");
  ASSERT_TRUE(bad);
  bad->Instantiate();
  // Looks for the message anywhere inside an error line, and prints the last error if no line has
  // it.
  const auto errors = log_.Lines(LogLevel::Error);
  EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& l) {
    return l.find("animation clip 'fig/none' not found") != std::string::npos;
  })) << (errors.empty() ? "" : errors.back());
}

}  // namespace
}  // namespace vexora
