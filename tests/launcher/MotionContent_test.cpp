// The client's registrations carry the motion layer: scene content with
// colliders, sound sources and skeletons loads through the launcher's
// component registration, and hot-update scripts reach tweens, ray casts,
// sources and skeleton playback through the launcher's bindings.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "AudioFixture.h"
#include "ScriptTestSupport.h"
#include "vexora/animation/SkeletonAnimation.h"
#include "vexora/assets/AssetBundleBuilder.h"
#include "vexora/audio/AudioSource.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Template.h"
#include "vexora/launcher/ConstBindings.h"
#include "vexora/launcher/LauncherComponents.h"
#include "vexora/physics/BoxCollider.h"
#include "vexora/render/Resources.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

constexpr std::string_view kSkeleton = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 10}],
  "animations": {
    "walk": {"duration": 1, "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}}
  }
})";

// A wall 4 units ahead of the origin (a 2-unit box centred at z = 5), a
// speaker with a click that waits to be played, a figure and an icon.
constexpr const char* kScene = R"({"name": "World", "children": [
  {"name": "Wall", "transform": {"position": [0, 0, 5]},
   "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2]}}]},
  {"name": "Speaker", "components": [{"type": "AudioSource", "fields": {"clip": "sounds/click", "playOnAwake": false}}]},
  {"name": "Figure", "components": [{"type": "SkeletonAnimation", "fields": {"skeletonDataPath": "fig/arm"}}]},
  {"name": "Icon"}]})";

class MotionContent : public test::EngineFixture {
 protected:
  MotionContent() {
    RegisterLauncherComponents();
    RegisterLauncherBindings();
    AssetBundleBuilder b("resources");
    EXPECT_TRUE(b.AddAsset("resources/sounds/click", "click", "AudioClip", test::SampleSound("click.wav")));
    EXPECT_TRUE(b.AddAsset("resources/fig/arm", "arm", "SkeletonData",
                           std::vector<std::uint8_t>(kSkeleton.begin(), kSkeleton.end())));
    std::string error;
    auto bytes = b.Build(&error);
    EXPECT_TRUE(bytes) << error;
    if (bytes) Resources::SetBundle(AssetBundle::LoadFromMemory(*bytes, &error));
  }
  ~MotionContent() override { Resources::SetBundle(nullptr); }

  static GameObject* Child(GameObject* root, const char* name) {
    Transform* t = root->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
  }
};

TEST_F(MotionContent, ASceneWithAColliderASourceAndASkeletonLoads) {
  auto scene = Template::Parse(kScene);
  ASSERT_TRUE(scene);
  GameObject* world = scene->Instantiate();
  ASSERT_TRUE(world);
  auto* wall = Child(world, "Wall")->GetComponent<BoxCollider>();
  ASSERT_TRUE(wall);
  EXPECT_EQ(wall->size(), Vector3(2, 2, 2));
  auto* speaker = Child(world, "Speaker")->GetComponent<AudioSource>();
  ASSERT_TRUE(speaker);
  ASSERT_TRUE(speaker->clip());
  EXPECT_EQ(speaker->clip()->name(), "click");
  EXPECT_FALSE(speaker->isPlaying());
  auto* figure = Child(world, "Figure")->GetComponent<SkeletonAnimation>();
  ASSERT_TRUE(figure);
  ASSERT_TRUE(figure->skeleton());
  EXPECT_TRUE(figure->skeleton()->FindBone("arm"));
}

TEST_F(MotionContent, HotUpdateScriptsTweenCastPlayAndAnimate) {
  auto scene = Template::Parse(kScene);
  ASSERT_TRUE(scene);
  GameObject* world = scene->Instantiate();
  ASSERT_TRUE(world);
  test::SignedScripts lua;  // opens every module registered by the launcher
  lua.MustRun(R"lua(
    local hit = Physics.Raycast(0, 0, 0, 0, 0, 1, 100)
    hit_name = hit and hit.collider.gameObject.name
    hit_distance = hit and hit.distance
    missed = Physics.Raycast(0, 0, 0, 0, 0, -1) == nil

    TweenManager.LocalMoveY(GameObject.Find("Icon").transform, 2, 1):SetEase("Linear")

    local speaker = AudioSource.Get(GameObject.Find("Speaker"))
    speaker:Play()
    playing = speaker.isPlaying

    local figure = SkeletonAnimation.Get(GameObject.Find("Figure"))
    set = figure:SetAnimation(0, "walk", true)
    current = figure:GetCurrent(0)
  )lua");
  EXPECT_EQ(lua.Global("hit_name"), "Wall");
  EXPECT_EQ(lua.Global("hit_distance"), "4.0");
  EXPECT_EQ(lua.Global("missed"), "true");
  EXPECT_EQ(lua.Global("playing"), "true");
  EXPECT_EQ(lua.Global("set"), "true");
  EXPECT_EQ(lua.Global("current"), "walk");

  Step(0.5);
  // Half way up a linear two-unit move; the arm half way from 0 to 90 degrees.
  EXPECT_NEAR(Child(world, "Icon")->transform()->localPosition().y, 1.0f, 1e-4f);
  Skeleton* skeleton = Child(world, "Figure")->GetComponent<SkeletonAnimation>()->skeleton();
  EXPECT_NEAR(skeleton->FindBone("arm")->rotation, 45.0f, 1e-3f);
  // The click (0.08 s) has played out.
  EXPECT_FALSE(Child(world, "Speaker")->GetComponent<AudioSource>()->isPlaying());
}

}  // namespace
}  // namespace vexora
