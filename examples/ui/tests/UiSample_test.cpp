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
  // Down at `from`, `moves` steps to `to`, held there for a few frames (so
  // the list lets go without inertia), then lifted.
  void Drag(Vector2 from, Vector2 to, int moves, bool release = true) {
    Down(from);
    for (int i = 1; i <= moves; ++i)
      Down(Vector2::LerpUnclamped(from, to, static_cast<float>(i) / static_cast<float>(moves)));
    for (int i = 0; i < 4; ++i) Down(to);
    if (release) Up();
  }
  // The active children of a list's content, by object.
  std::vector<GameObject*> ShownViews(const std::string& content) const {
    std::vector<GameObject*> out;
    Transform* t = Part(content)->transform();
    for (int i = 0; i < t->childCount(); ++i)
      if (t->GetChild(i)->gameObject()->activeSelf()) out.push_back(t->GetChild(i)->gameObject());
    return out;
  }
  std::vector<GameObject*> AllViews(const std::string& content, const std::string& prefix) const {
    std::vector<GameObject*> out;
    Transform* t = Part(content)->transform();
    for (int i = 0; i < t->childCount(); ++i)
      if (t->GetChild(i)->gameObject()->name().rfind(prefix, 0) == 0) out.push_back(t->GetChild(i)->gameObject());
    return out;
  }
  static std::string ChildText(GameObject* view, const char* child) {
    Transform* t = view->transform()->Find(child);
    Text* text = t ? t->gameObject()->GetComponent<Text>() : nullptr;
    return text ? text->text() : std::string("<no ") + child + ">";
  }
  // A colour count over a screen rectangle (y up, as the snapshot).
  template <class Pred>
  static int Count(const Texture2D& shot, int x0, int y0, int x1, int y1, Pred pred) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += pred(shot.GetPixel32(x, y));
    return n;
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

// The shop strip: 40 goods of 112 + 12 pixels, headers before the first
// and before the seventh. Its eight card views (the viewport's 736 pixels
// make six, plus two) are moved to the goods that scroll into sight.
TEST_F(UiSampleScene, TheShopStripRecyclesItsCardsAndKeepsItsHeadersBetweenThem) {
  ASSERT_TRUE(root_);
  const std::string content = "ShopPanel/ShopList/Viewport/Content";
  const std::vector<GameObject*> before = AllViews(content, "item_");
  ASSERT_EQ(before.size(), 8u);
  // Item k sits at layout position k + 1 (after "新品上架"), or k + 2 from
  // the seventh on (after "限时特惠").
  auto slot = [](int k) { return k < 6 ? k + 1 : k + 2; };
  const float step = 124;

  // Two drags to the left of 430 pixels each: the content moves by 860.
  const Vector2 strip = Centre("ShopPanel/ShopList");
  Drag(strip, strip - Vector2(430, 0), 10);
  Drag(strip, strip - Vector2(430, 0), 10);
  const float scrolled = -static_cast<RectTransform*>(Part(content)->transform())->anchoredPosition().x;
  EXPECT_GT(scrolled, 800);

  // Every good whose card is inside the viewport is shown by a view named
  // after it, at its place, with its name.
  const char* goods[] = {"长剑", "皮甲", "戒指", "药水", "卷轴", "弓箭", "法杖", "头盔"};
  int checked = 0;
  for (int k = 0; k < 40; ++k) {
    const float left = slot(k) * step - scrolled;
    if (left + 112 <= 0 || left >= 736) continue;
    GameObject* view = Part(content + "/item_" + std::to_string(k));
    ASSERT_TRUE(view) << "no view shows good " << k;
    EXPECT_TRUE(view->activeSelf());
    EXPECT_NEAR(view->transform()->localPosition().x, slot(k) * step, 0.5f) << k;
    EXPECT_EQ(ChildText(view, "Name"), std::string(goods[k % 8]) + " " + std::to_string(k + 1));
    ++checked;
  }
  EXPECT_GE(checked, 5);
  // The same eight views, moved: none were made or lost.
  std::vector<GameObject*> after = AllViews(content, "item_");
  EXPECT_EQ(std::set<GameObject*>(after.begin(), after.end()), std::set<GameObject*>(before.begin(), before.end()));
  // "限时特惠" stands between goods 5 and 6.
  EXPECT_NEAR(Part(content + "/HeaderHot")->transform()->localPosition().x, 7 * step, 0.5f);

  // On the screen: the cards' blue where a good's card is, the header's gold
  // where "限时特惠" is.
  auto shot = Shot("shop");
  const int viewportLeft = 488 + 16, viewportBottom = 720 - (84 + 56 + 124);
  const int headerX = viewportLeft + static_cast<int>(7 * step - scrolled) + 56;
  if (headerX > viewportLeft && headerX < viewportLeft + 736) {
    const Color32 p = shot->GetPixel32(headerX, viewportBottom + 20);
    EXPECT_GT(p.r, p.b + 60) << "the header's gold";
  }
  const int goldText = Count(*shot, viewportLeft, viewportBottom, viewportLeft + 736, viewportBottom + 124,
                             [](Color32 p) { return p.r > 200 && p.g > 170 && p.b < 140; });
  EXPECT_GT(goldText, 300) << "the prices' gold figures";
}

}  // namespace
}  // namespace vexora
