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
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ScriptTestSupport.h"
#include "vexora/assets/AssetBundle.h"
#include "vexora/assets/Texture2D.h"
#include "vexora/audio/AudioSource.h"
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
#include "vexora/ui/Image.h"
#include "vexora/ui/RectTransform.h"
#include "vexora/ui/ScrollRect.h"
#include "vexora/ui/Text.h"
#include "vexora/ui/Toggle.h"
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

// The quest log as the sample lays it out, worked out here from its rules:
// 8 pixels above the first row, 6 between rows, quest number first + i at
// index i, rows of even quest numbers 112 high and the others 76.
struct QuestLayout {
  int first = 5001;
  static constexpr int kTop = 8, kSpacing = 6;
  int Height(int i) const { return (first + i) % 2 == 0 ? 112 : 76; }
  // The row's top edge below the content's top.
  double Top(int i) const {
    double top = kTop;
    for (int j = 0; j < i; ++j) top += Height(j) + kSpacing;
    return top;
  }
};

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
  // Draws a frame (with the finger still down at `finger`, if given) and
  // returns it.
  std::unique_ptr<Texture2D> Shot(const char* name, std::optional<Vector2> finger = std::nullopt) {
    if (finger) input_->At(0).touches.push_back({0, *finger});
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
  // The children of a list's content whose names start with `prefix`.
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

  // Checks that every quest row inside the viewport (508 high) at the
  // content's current offset is shown by an active view named after its
  // index, placed and sized for it, with its index and quest number; and
  // returns how many rows it checked.
  int ExpectVisibleQuests(const QuestLayout& layout, int count) {
    const std::string content = "QuestPanel/QuestList/Viewport/Content";
    const float offset = static_cast<RectTransform*>(Part(content)->transform())->anchoredPosition().y;
    int checked = 0;
    double top = QuestLayout::kTop;
    for (int i = 0; i < count && top < offset + 508; ++i) {
      const int h = layout.Height(i);
      if (top + h > offset) {
        GameObject* view = Part(content + "/" + std::to_string(i));
        EXPECT_TRUE(view && view->activeSelf()) << "no view shows quest row " << i << " at offset " << offset;
        if (!view) return checked;
        auto* rt = static_cast<RectTransform*>(view->transform());
        EXPECT_NEAR(rt->anchoredPosition().y, -top, 0.5) << i;
        EXPECT_NEAR(rt->sizeDelta().y, h, 0.5) << i;
        EXPECT_EQ(ChildText(view, "Index"), "#" + std::to_string(i));
        EXPECT_EQ(ChildText(view, "Line").rfind("任务 " + std::to_string(layout.first + i) + " · ", 0), 0u)
            << ChildText(view, "Line");
        ++checked;
      }
      top += h + QuestLayout::kSpacing;
    }
    return checked;
  }
  // Drags the quest log from `fromY` to `toY` (pixels from its centre, y
  // up) past an end, holds there and checks the release text of `label`
  // and that nothing has loaded yet; then lifts the finger.
  void PullAndRelease(float fromY, float toY, const std::string& label, const char* shot) {
    const Vector2 list = Centre("QuestPanel/QuestList");
    Drag(list + Vector2(0, fromY), list + Vector2(0, toY), 12, false);
    Shot(shot, list + Vector2(0, toY));
    GameObject* shown = Part("QuestPanel/QuestList/Viewport/" + label);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_EQ(TextOf("QuestPanel/QuestList/Viewport/" + label), "松开加载更多");
    EXPECT_EQ(TextOf("QuestPanel/Count"), "共 10,000 条") << "nothing loads before the finger lifts";
    Up();
  }
  ScrollRect* QuestScroll() const { return Part("QuestPanel/QuestList")->GetComponent<ScrollRect>(); }
  float QuestOffset() const {
    return static_cast<RectTransform*>(Part("QuestPanel/QuestList/Viewport/Content")->transform())->anchoredPosition().y;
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
  // Every widget had its bindings (the script warns of a missing one).
  for (const std::string& line : log_.Lines(LogLevel::Warning))
    EXPECT_EQ(line.find("UiSample:"), std::string::npos) << line;
  auto shot = Shot("panel");
  ASSERT_TRUE(shot);
  // The title's gold letters over the top bar's dark violet.
  EXPECT_GT(Count(*shot, 28, 720 - 48, 400, 720 - 16, [](Color32 p) { return p.r > 180 && p.g > 140 && p.b < 150; }),
            200);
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
  ASSERT_GT(headerX, viewportLeft);
  ASSERT_LT(headerX, viewportLeft + 736) << "the header is in sight";
  const Color32 header = shot->GetPixel32(headerX, viewportBottom + 20);
  EXPECT_GT(header.r, header.b + 60) << "the header's gold";
  const Color32 card = shot->GetPixel32(headerX + 124, viewportBottom + 20);
  EXPECT_GT(card.b, card.r) << "the next good's blue card";
  const int goldText = Count(*shot, viewportLeft, viewportBottom, viewportLeft + 736, viewportBottom + 124,
                             [](Color32 p) { return p.r > 200 && p.g > 170 && p.b < 140; });
  EXPECT_GT(goldText, 300) << "the prices' gold figures";
}

// The quest log: 10,000 rows of 76 and 112 pixels (an average of 94) in a
// viewport of 508 make 5 + 4 = 9 views, which are moved to the rows that
// scroll into sight as the list is dragged.
TEST_F(UiSampleScene, TheQuestLogRecyclesItsNineViewsAsItIsDragged) {
  ASSERT_TRUE(root_);
  const std::string content = "QuestPanel/QuestList/Viewport/Content";
  const std::vector<GameObject*> before = AllViews(content, "");
  ASSERT_EQ(before.size(), 9u);
  QuestLayout layout;
  EXPECT_GE(ExpectVisibleQuests(layout, 10000), 5);

  // Three slow drags upwards of 400 pixels each.
  const Vector2 list = Centre("QuestPanel/QuestList");
  for (int i = 0; i < 3; ++i) Drag(list - Vector2(0, 200), list + Vector2(0, 200), 16);
  EXPECT_GT(QuestOffset(), 1000);
  EXPECT_GE(ExpectVisibleQuests(layout, 10000), 5);
  std::vector<GameObject*> after = AllViews(content, "");
  EXPECT_EQ(std::set<GameObject*>(after.begin(), after.end()), std::set<GameObject*>(before.begin(), before.end()))
      << "the same nine views, none made or lost";

  // On the screen: the first row below the viewport's top edge shows its
  // index in gold at its left, on its row's tint.
  auto shot = Shot("quests");
  const float offset = QuestOffset();
  int row = 0;
  while (layout.Top(row) < offset) ++row;
  const int rowTop = 720 - static_cast<int>(84 + 56 + layout.Top(row) - offset);  // y up
  const int gold = Count(*shot, 40 + 14, rowTop - layout.Height(row) + 8, 40 + 110, rowTop - 8,
                         [](Color32 p) { return p.r > 200 && p.g > 170 && p.b < 140; });
  EXPECT_GT(gold, 40) << "the gold index of row " << row;
  const Color32 tint = shot->GetPixel32(40 + 300, rowTop - layout.Height(row) / 2);
  EXPECT_GT(tint.b, 40) << "a row's violet or rose, not the empty viewport";
}

// A pull at the top: dragged down past the release point the label says
// "松开加载更多"; let go, 20 older quests come before the first and the
// list keeps its place (the quest that was first is still at the top).
TEST_F(UiSampleScene, APullAtTheTopPrependsOlderQuestsAndKeepsThePlace) {
  ASSERT_TRUE(root_);
  PullAndRelease(150, -200, "TopLabel", "pull-top");
  EXPECT_EQ(TextOf("QuestPanel/Count"), "共 10,020 条");
  Steps(30, 1.0 / 60);

  QuestLayout layout;
  layout.first = 4981;
  EXPECT_NEAR(QuestOffset(), layout.Top(20) - QuestLayout::kTop, 1.0) << "quest 5001 stays at the top";
  EXPECT_GE(ExpectVisibleQuests(layout, 10020), 5);
  EXPECT_EQ(ChildText(Part("QuestPanel/QuestList/Viewport/Content/20"), "Index"), "#20");
}

// "底部" glides to the end; a pull there appends 20 newer quests after the
// last.
TEST_F(UiSampleScene, APullAtTheBottomAppendsNewerQuests) {
  ASSERT_TRUE(root_);
  Down(Centre("QuestPanel/ToBottom"));
  Up();
  Steps(60, 1.0 / 60);
  EXPECT_LE(QuestScroll()->normalizedPosition().y, 0.0f);
  QuestLayout layout;
  EXPECT_GE(ExpectVisibleQuests(layout, 10000), 4);
  EXPECT_TRUE(Part("QuestPanel/QuestList/Viewport/Content/9999")) << "the last quest is on the screen";

  PullAndRelease(-150, 200, "BottomLabel", "pull-bottom");
  EXPECT_EQ(TextOf("QuestPanel/Count"), "共 10,020 条");
  Steps(30, 1.0 / 60);
  // The place is kept: the quest that was last still ends at the viewport's
  // foot (8 pixels of padding above it), the new ones wait below.
  EXPECT_NEAR(QuestOffset(), layout.Top(9999) + layout.Height(9999) + QuestLayout::kTop - 508, 1.0);
  EXPECT_GE(ExpectVisibleQuests(layout, 10020), 4);
  // Scrolled on, the new quests come into sight with their numbers.
  const Vector2 list = Centre("QuestPanel/QuestList");
  Drag(list - Vector2(0, 150), list + Vector2(0, 150), 12);
  EXPECT_GE(ExpectVisibleQuests(layout, 10020), 4);
  EXPECT_TRUE(Part("QuestPanel/QuestList/Viewport/Content/10000")) << "quest 15001 at index 10000";
}

// Both sticks steer the marker: 260 canvas units a second in the stick's
// direction while it is held, and the line under the field names the
// eight-way step.
TEST_F(UiSampleScene, BothSticksMoveTheMarkerAndNameTheDirection) {
  ASSERT_TRUE(root_);
  auto* marker = static_cast<RectTransform*>(Part("FieldPanel/Field/Marker")->transform());
  ASSERT_EQ(marker->anchoredPosition(), Vector2(0, 0));

  // The floating stick: pressed in the field's lower left, then pulled 60
  // pixels to the right and held for half a second.
  const Vector2 press = Centre("FieldPanel/Field") + Vector2(-100, -80);
  Down(press);
  for (int i = 1; i <= 6; ++i) Down(press + Vector2(10.0f * i, 0));
  EXPECT_TRUE(Part("FieldPanel/Field/MoveStick")->GetComponent<Image>()->enabled()) << "shown while dragged";
  const float startX = marker->anchoredPosition().x;
  for (int i = 0; i < 30; ++i) Down(press + Vector2(60, 0));
  EXPECT_NEAR(marker->anchoredPosition().x - startX, 260 * 0.5f, 260 / 60.0f * 1.5f);
  EXPECT_NEAR(marker->anchoredPosition().y, 0, 0.5f);
  EXPECT_EQ(TextOf("FieldPanel/Direction"), "方向：右 →  浮动摇杆  0°");
  auto shot = Shot("stick");
  // The marker's gold where it went (y up on the snapshot).
  Vector2 at = Centre("FieldPanel/Field/Marker");
  const Color32 gold = shot->GetPixel32(static_cast<int>(at.x), static_cast<int>(at.y) + 6);
  EXPECT_GT(gold.r, 200);
  EXPECT_GT(gold.r, gold.b + 80);
  Up();
  EXPECT_EQ(TextOf("FieldPanel/Direction"), "方向：—");
  const Vector2 left = marker->anchoredPosition();
  Steps(10, 1.0 / 60);
  EXPECT_EQ(marker->anchoredPosition(), left) << "still once let go";

  // The fixed stick: dragged straight up from its centre.
  const Vector2 stick = Centre("FieldPanel/StaticStick");
  Down(stick);
  for (int i = 1; i <= 5; ++i) Down(stick + Vector2(0, 10.0f * i));
  for (int i = 0; i < 30; ++i) Down(stick + Vector2(0, 50));
  EXPECT_GT(marker->anchoredPosition().y - left.y, 100);
  EXPECT_NEAR(marker->anchoredPosition().x, left.x, 0.5f);
  EXPECT_EQ(TextOf("FieldPanel/Direction"), "方向：上 ↑  固定摇杆  90°");
  Up();
}

// Holding "按住连发" repeats every 100 ms (every fourth frame of 30 ms);
// letting go stops it.
TEST_F(UiSampleScene, ThePressButtonRepeatsWhileHeld) {
  ASSERT_TRUE(root_);
  const Vector2 button = Centre("SidePanel/PressButton");
  const Vector3 rest = Part("SidePanel/PressButton")->transform()->localScale();
  bool punched = false;
  for (int i = 0; i < 20; ++i) {
    input_->At(0).touches.push_back({0, button});
    Step(0.03);
    punched = punched || Part("SidePanel/PressButton")->transform()->localScale() != rest;
  }
  // 0.6 s held: repetitions at 0, 120, 240, 360 and 480 ms (and 600 ms when
  // the press was seen in the first frame).
  const std::string held = TextOf("SidePanel/PressCount");
  EXPECT_TRUE(held == "连发 5 次" || held == "连发 6 次") << held;
  EXPECT_TRUE(punched) << "each repetition punches the button";
  Up();
  Steps(10, 0.03);
  EXPECT_EQ(TextOf("SidePanel/PressCount"), held);
}

// "领取 1,000 金币": the click sound plays, the coins count up to 1,000
// through grouped values, and the thanks replace the tip.
TEST_F(UiSampleScene, TheClaimButtonClicksAndCountsTheCoinsUp) {
  ASSERT_TRUE(root_);
  Down(Centre("SidePanel/ClaimButton"));
  Up();
  GameObject* sound = GameObject::Find("ClickSoundObj");
  ASSERT_TRUE(sound);
  auto* source = sound->GetComponent<AudioSource>();
  ASSERT_TRUE(source && source->clip());
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->clip()->name(), "click");
  Steps(24, 1.0 / 60);  // 0.4 s of the 0.8 s count
  const std::string midway = TextOf("TopBar/Coins");
  EXPECT_NE(midway, "0");
  EXPECT_NE(midway, "1,000");
  EXPECT_TRUE(Part("SidePanel/ClaimDone")->activeSelf());
  EXPECT_FALSE(Part("SidePanel/ClaimTip")->activeSelf());
  Steps(30, 1.0 / 60);
  EXPECT_EQ(TextOf("TopBar/Coins"), "1,000");
  Shot("claim");
}

// The filter: caption "多选"; its list shows "全选" and the four kinds, all
// on; picking one off turns "全选" off and the line lists the rest;
// "全选" turns everything on again.
TEST_F(UiSampleScene, TheFilterSelectsSeveralKinds) {
  ASSERT_TRUE(root_);
  Steps(2, 1.0 / 60);
  EXPECT_EQ(TextOf("SidePanel/Filter/Caption"), "多选");
  EXPECT_EQ(TextOf("SidePanel/Selected"), "已选：全部");
  Down(Centre("SidePanel/Filter"));
  Up();
  Step(1.0 / 60);
  const std::string list = "SidePanel/Filter/Dropdown List/Content/";
  ASSERT_TRUE(Part(list + "Item 0: 全选")) << "the list is open";
  auto item = [&](const char* name) { return Part(list + name)->GetComponent<Toggle>(); };
  for (const char* name : {"Item 0: 全选", "Item 1: 武器", "Item 2: 防具", "Item 3: 饰品", "Item 4: 药水"})
    EXPECT_TRUE(item(name)->isOn()) << name;
  Shot("filter");

  Down(Centre(list + "Item 2: 防具"));
  Up();
  Step(1.0 / 60);
  EXPECT_FALSE(item("Item 2: 防具")->isOn());
  EXPECT_FALSE(item("Item 0: 全选")->isOn());
  EXPECT_EQ(TextOf("SidePanel/Selected"), "已选：武器、饰品、药水");

  Down(Centre(list + "Item 0: 全选"));
  Up();
  Step(1.0 / 60);
  EXPECT_TRUE(item("Item 2: 防具")->isOn());
  EXPECT_EQ(TextOf("SidePanel/Selected"), "已选：全部");
}

}  // namespace
}  // namespace vexora
