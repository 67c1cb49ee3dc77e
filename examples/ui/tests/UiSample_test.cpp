// The interface sample played offscreen as a person would: its content
// built by the content tool (the shared sample content with the sample's
// folders laid over it), its root template made from the built prefab_p
// bundle, its hot-update script signed and loaded, the frames drawn at
// 1280x720 and the pointer moved through scripted input and the event
// system. VEXORA_SNAPSHOT_DIR=DIR keeps the frames the tests look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ScriptTestSupport.h"
#include "vexora/assets/AssetBundle.h"
#include "vexora/assets/Texture2D.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Template.h"
#include "vexora/input/Input.h"
#include "vexora/input/ScriptedInput.h"
#include "vexora/launcher/ConstBindings.h"
#include "vexora/launcher/HUResources.h"
#include "vexora/launcher/LauncherComponents.h"
#include "vexora/render/FrameRenderer.h"
#include "vexora/render/Resources.h"
#include "vexora/render/Screen.h"
#include "vexora/ui/CanvasDrawing.h"
#include "vexora/ui/RectTransform.h"
#include "vexora/ui/Text.h"
#include "vexora_test/EngineFixture.h"
#include "vexora_test/TempDir.h"

namespace vexora {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The sample's packaged bundles, built once per run as scripts/sample
// builds them.
const fs::path& SamplePackage() {
  static test::TempDir dir;
  static const fs::path package = [] {
    const fs::path content = dir / "content";
    fs::copy(VEXORA_SAMPLE_CONTENT_DIR, content, fs::copy_options::recursive);
    fs::copy(fs::path(VEXORA_UI_SAMPLE_DIR) / "content", content,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path out = dir / "package";
    const std::string command = std::string("\"") + VEXORA_BUNDLE_TOOL + "\" build \"" + content.string() +
                                "\" --out \"" + out.string() + "\" --version 1 --layout package >/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return out;
  }();
  return package;
}

class UiSampleScene : public test::EngineFixture {
 protected:
  UiSampleScene() {
    RegisterLauncherComponents();
    RegisterLauncherBindings();
    const fs::path bundles = SamplePackage() / "AssetBundles";
    std::string error;
    Resources::SetBundle(AssetBundle::LoadFromFile(bundles / "resources", &error));
    EXPECT_TRUE(Resources::bundle()) << error;
    for (const char* name : {"ui_p", "text_p", "prefab_p"}) {
      auto bundle = AssetBundle::LoadFromFile(bundles / name, &error);
      EXPECT_TRUE(bundle) << name << ": " << error;
      if (bundle) HUResources::AddAssetBundle(bundle);
    }
    frame_ = FrameRenderer::CreateOffscreen(1280, 720);
    frame_->SetCaptureFrames(true);
    FrameRenderer::Attach(frame_.get());
    CanvasDrawing::AddTo(*frame_);
    Input::Install(input_);

    // The script first: the template's root carries its component type.
    const fs::path script = fs::path(VEXORA_UI_SAMPLE_DIR) / "UiSample.lua";
    auto loaded = lua_.Run(ReadText(script), "UiSample.lua");
    EXPECT_TRUE(loaded) << loaded.error;
    Template* canvas = HUResources::Load<Template>("prefab_p/Canvas");
    EXPECT_TRUE(canvas);
    if (canvas) root_ = canvas->Instantiate();
    Step(1.0 / 60);
  }
  ~UiSampleScene() override {
    Input::Install(nullptr);
    FrameRenderer::Attach(nullptr);
    frame_.reset();
    HUResources::RemoveAllAssetBundle(true);
    Resources::SetBundle(nullptr);
    Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight);
  }

  GameObject* Part(const std::string& path) const {
    Transform* t = root_ ? root_->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
  }
  std::string TextOf(const std::string& path) const {
    GameObject* go = Part(path);
    Text* t = go ? go->GetComponent<Text>() : nullptr;
    return t ? t->text() : "<no text at " + path + ">";
  }
  // The centre of a part on the screen (the canvas is an overlay).
  Vector2 Centre(const std::string& path) const {
    Vector3 c[4];
    static_cast<RectTransform*>(Part(path)->transform())->GetWorldCorners(c);
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  }
  std::unique_ptr<Texture2D> Shot(const char* name) {
    Step(1.0 / 60);
    if (const char* dir = std::getenv("VEXORA_SNAPSHOT_DIR"))
      frame_->SaveSnapshot(fs::path(dir) / (std::string(name) + ".png"));
    return frame_->Snapshot();
  }
  // One frame per call with the finger at p; Up lifts it.
  void Down(Vector2 p) {
    input_->At(0).touches.push_back({0, p});
    Step(1.0 / 60);
  }
  void Up() { Step(1.0 / 60); }
  void Drag(Vector2 from, Vector2 to, int moves, bool release = true) {
    Down(from);
    for (int i = 1; i <= moves; ++i)
      Down(Vector2::LerpUnclamped(from, to, static_cast<float>(i) / static_cast<float>(moves)));
    if (release) Up();
  }

  test::SignedScripts lua_;
  std::unique_ptr<FrameRenderer> frame_;
  std::shared_ptr<ScriptedInput> input_ = std::make_shared<ScriptedInput>();
  GameObject* root_ = nullptr;
};

TEST_F(UiSampleScene, ThePanelIsLaidOutWithItsChineseTexts) {
  ASSERT_TRUE(root_);
  EXPECT_EQ(TextOf("TopBar/Title"), "冒险者营地 · 界面示例");
  EXPECT_EQ(TextOf("QuestPanel/Count"), "共 10,000 条");
  for (const std::string& line : log_.Lines(LogLevel::Error)) ADD_FAILURE() << line;
  auto shot = Shot("panel");
  ASSERT_TRUE(shot);
  // The title's gold letters over the top bar's dark violet.
  int gold = 0;
  for (int x = 28; x < 400; ++x)
    for (int y = 720 - 48; y < 720 - 16; ++y) {
      const Color32 p = shot->GetPixel32(x, y);
      gold += p.r > 180 && p.g > 140 && p.b < 150;
    }
  EXPECT_GT(gold, 200);
}

}  // namespace
}  // namespace vexora
