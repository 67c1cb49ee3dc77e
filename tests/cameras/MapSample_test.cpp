// The map sample (examples/map) as the launcher runs it: its content packed
// by the content tool, its scene and root template instantiated through the
// client's registrations, its hot-update script walking the hero with the
// arrow keys, drawn offscreen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <filesystem>
#include <memory>
#include <string>

#include "CamerasFixture.h"
#include "ScriptTestSupport.h"
#include "vexora/assets/AssetBundle.h"
#include "vexora/assets/Texture2D.h"
#include "vexora/cameras/LookAt.h"
#include "vexora/core/Random.h"
#include "vexora/core/Template.h"
#include "vexora/input/Input.h"
#include "vexora/input/ScriptedInput.h"
#include "vexora/launcher/ConstBindings.h"
#include "vexora/launcher/HUResources.h"
#include "vexora/launcher/LauncherComponents.h"
#include "vexora/render/FrameRenderer.h"
#include "vexora/render/Resources.h"
#include "vexora/render/Screen.h"
#include "vexora/render/SpriteRenderer.h"
#include "vexora/sprites/VorAnimation.h"
#include "vexora/ui/CanvasDrawing.h"
#include "vexora_test/TempDir.h"
#include "vexora_test/ToolRun.h"

namespace vexora {
namespace {

namespace fs = std::filesystem;

const fs::path kSample = VEXORA_MAP_SAMPLE_DIR;

// The map is 32 x 18 units around the origin; the camera's view is 2.7
// units high at 16:9, so 4.8 units from its centre to a side.
constexpr float kHalfWidth = 2.7f * 16 / 9;

class MapSample : public test::EngineFixture {
 protected:
  MapSample() {
    Screen::SetResolution(1280, 720);
    RegisterLauncherComponents();
    RegisterLauncherBindings();
    Input::Install(input_);
    Random::InitState(3);
  }
  ~MapSample() override {
    FrameRenderer::Attach(nullptr);
    Input::Install(nullptr);
    HUResources::RemoveAllAssetBundle(true);
    Resources::SetBundle(nullptr);
  }

  // Packs the sample's content as the demo does and loads the scene.
  void SetUp() override {
    fs::copy(kSample / "content", dir_ / "content", fs::copy_options::recursive);
    const test::ToolRun built = test::RunTool(
        VEXORA_BUNDLE_TOOL,
        {"build", (dir_ / "content").string(), "--out", (dir_ / "package").string(), "--version", "1", "--layout",
         "package"},
        dir_.path());
    ASSERT_EQ(built.status, 0) << built.err;
    std::string error;
    auto resources = AssetBundle::LoadFromFile(dir_ / "package/AssetBundles/resources", &error);
    ASSERT_TRUE(resources) << error;
    Resources::SetBundle(resources);
    auto map = AssetBundle::LoadFromFile(dir_ / "package/AssetBundles/map_p", &error);
    ASSERT_TRUE(map) << error;
    HUResources::AddAssetBundle(map);

    lua_.MustRun(test::ReadFileText(kSample / "MapGame.lua"));
    scene_ = Template::Parse(test::ReadFileText(kSample / "scenes/main.json"), "main");
    canvas_ = Template::Parse(test::ReadFileText(kSample / "Canvas.prefab"), "Canvas");
    scene_->Instantiate();
    canvas_->Instantiate();
    frame_ = FrameRenderer::CreateOffscreen(1280, 720, &error);
    ASSERT_TRUE(frame_) << error;
    CanvasDrawing::AddTo(*frame_);
    for (const LogEntry& e : log_.Entries()) EXPECT_NE(e.level, LogLevel::Error) << e.text;
  }

  Transform* Find(const char* name) { return GameObject::Find(name)->transform(); }
  std::string Frame() {
    Sprite* s = GameObject::Find("Body")->GetComponent<SpriteRenderer>()->sprite();
    return s ? s->name() : "<none>";
  }
  void Frames(int n) { Steps(n, 1.0 / 60); }
  void Hold(KeyCode key, int frames) {
    input_->HoldKey(key, frames);
    Frames(frames);
  }
  // The snapshot, also written where VEXORA_MAP_SNAPSHOTS names a folder.
  // Drawing is only needed for the frame looked at: this one is drawn.
  std::unique_ptr<Texture2D> Snapshot(const char* name) {
    FrameRenderer::Attach(frame_.get());
    Step(1.0 / 60);
    FrameRenderer::Attach(nullptr);
    if (const char* out = std::getenv("VEXORA_MAP_SNAPSHOTS")) frame_->SaveSnapshot(fs::path(out) / name);
    return frame_->Snapshot();
  }
  // Pixels near a colour in the rectangle [x0, x1) x [y0, y1) of the
  // snapshot (rows from the bottom, as Texture2D has them).
  static int Count(const Texture2D& t, int x0, int y0, int x1, int y1, Color32 c, int tolerance = 24) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const Color32 p = t.GetPixel32(x, y);
        if (std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance)
          ++n;
      }
    return n;
  }

  test::TempDir dir_;
  std::shared_ptr<ScriptedInput> input_ = std::make_shared<ScriptedInput>();
  test::SignedScripts lua_;
  std::unique_ptr<Template> scene_;
  std::unique_ptr<Template> canvas_;
  std::unique_ptr<FrameRenderer> frame_;
};

// The hero's tunic and the night sky behind the map (the camera's clear colour).
constexpr Color32 kTunic(40, 96, 200, 255);
constexpr Color32 kSky(5, 8, 20, 255);

TEST_F(MapSample, TheHeroStandsInTheMiddleFacingTheViewer) {
  Frames(3);
  EXPECT_EQ(Frame(), "hero_walk_down_0");
  test::ExpectNear({0, -1, -1}, Find("Main Camera")->position());
  auto shot = Snapshot("map_start.png");
  // The hero's tunic is in the middle of the screen, a little above it.
  EXPECT_GT(Count(*shot, 610, 500, 670, 540, kTunic), 400);
  EXPECT_EQ(Count(*shot, 0, 0, 1280, 720, kSky, 6), 0);
}

TEST_F(MapSample, TheFireFlickersAndTheIconsMove) {
  Transform* star = Find("Star");      // over the house, turned by Rolling at 90 degrees a second
  Transform* coin = Find("Coin");      // the purse's, bobbed by Floating on y by 6 to 15 units
  Transform* fire = Find("Campfire");  // SrcAnimator: the clip map/fire, 6 frames at 12 a second
  const float coinY = coin->localPosition().y;
  Frames(1);
  std::set<std::string> shown;
  float highest = coinY;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    shown.insert(fire->GetComponent<SpriteRenderer>()->sprite()->name());
    highest = std::max(highest, coin->localPosition().y);
  }
  EXPECT_EQ(shown, (std::set<std::string>{"fire_0", "fire_1", "fire_2", "fire_3", "fire_4", "fire_5"}));
  // 61 frames at 60 a second.
  EXPECT_NEAR(star->localEulerAngles().z, 90 * 61 / 60.0f, 1e-2f);
  EXPECT_GT(highest, coinY + 3);
  EXPECT_LE(highest, coinY + 15 + 1e-3f);
}

TEST_F(MapSample, WalkingLeftFlipsTheHeroAndTheCameraStopsAtTheMapsEdge) {
  Frames(2);
  Hold(KeyCode::LeftArrow, 30);
  const std::string frame = Frame();
  EXPECT_EQ(frame.rfind("hero_walk_side_", 0), 0u) << frame;
  EXPECT_EQ(Find("Flip")->localScale().x, -1);
  EXPECT_NEAR(Find("Hero")->position().x, -1.5f, 0.06f);  // 3 units a second for half a second
  Hold(KeyCode::LeftArrow, 6);
  EXPECT_NE(Frame(), frame);  // the frames step while walking

  Hold(KeyCode::LeftArrow, 330);  // to the map's left edge
  EXPECT_NEAR(Find("Hero")->position().x, -15.5f, 1e-4);
  const Vector3 camera = Find("Main Camera")->position();
  EXPECT_NEAR(camera.x, -16 + kHalfWidth, 1e-4);  // clamped: -11.2, not -15.5
  EXPECT_NEAR(camera.y, -1, 1e-4);
  EXPECT_NEAR(LookAt::minSize().x, -16 + kHalfWidth, 1e-4);

  Frames(2);  // released: the hero stands on the first side frame
  EXPECT_EQ(Frame(), "hero_walk_side_0");
  auto shot = Snapshot("map_left_edge.png");
  // The map reaches the screen's left edge: no sky shows.
  EXPECT_EQ(Count(*shot, 0, 0, 1280, 720, kSky, 6), 0);
  // The hero stands 4.3 units left of the camera: about 573 pixels left of the centre.
  const int heroX = static_cast<int>(640 - 4.3f * 720 / 5.4f);
  EXPECT_GT(Count(*shot, heroX - 30, 500, heroX + 30, 540, kTunic), 400);
  EXPECT_EQ(Count(*shot, 610, 500, 670, 540, kTunic), 0);
}

TEST_F(MapSample, WalkingUpAndDownShowsTheBackAndTheFront) {
  Frames(2);
  Hold(KeyCode::UpArrow, 20);
  EXPECT_EQ(Frame().rfind("hero_walk_up_", 0), 0u) << Frame();
  EXPECT_GT(Find("Hero")->position().y, 0.9f);
  EXPECT_EQ(Find("Flip")->localScale().x, 1);
  Hold(KeyCode::DownArrow, 600);  // to the bottom: the camera stops 6.3 units below the middle
  EXPECT_EQ(Frame().rfind("hero_walk_down_", 0), 0u) << Frame();
  EXPECT_NEAR(Find("Hero")->position().y, -8.8f, 1e-4);
  EXPECT_NEAR(Find("Main Camera")->position().y, -9 + 2.7f, 1e-4);
  Snapshot("map_bottom_edge.png");
}

}  // namespace
}  // namespace vexora
