/*
 * Checks the process-wide registry of asset bundles and the loads that go through it. Paths are
 * resolved in two stages: the first segment, in lower case, picks the bundle, and the whole path
 * in lower case names the asset inside it. The tests register small bundles built in memory, then
 * compare the loaded assets and the exact log lines. Much of the checking is about telling a
 * missing bundle from a missing asset, and about what remains usable once a bundle is removed.
 */
#include "vexora/launcher/HUResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../assets/support/BundleFixtures.h"
#include "vexora/assets/AssetBundle.h"
#include "vexora/assets/Sprite.h"
#include "vexora/assets/TextAsset.h"
#include "vexora/assets/Texture2D.h"
#include "vexora/core/Engine.h"
#include "vexora/core/LogCapture.h"
#include "vexora/core/Ref.h"
#include "vexora/core/Template.h"

namespace vexora {
namespace {

using Lines = std::vector<std::string>;

// Builds the bundle and loads it from memory. On failure the check records the loader's error and
// the caller gets a null pointer.
std::shared_ptr<AssetBundle> Load(const AssetBundleBuilder& builder) {
  std::string error;
  auto bundle = AssetBundle::LoadFromMemory(test::Build(builder), &error);
  EXPECT_TRUE(bundle) << error;
  return bundle;
}

std::string TextOf(const Object* asset) {
  auto* text = dynamic_cast<const TextAsset*>(asset);
  return text ? std::string(text->text()) : "<none>";
}

// Turns a list into comparable strings: the text for text assets, the name for others, so the
// texture appears as "bg". value() throws if there is no list, which keeps a missing bundle from
// passing as an empty result.
std::vector<std::string> TextsOf(const std::optional<std::vector<Object*>>& assets) {
  std::vector<std::string> out;
  for (const Object* a : assets.value()) out.push_back(dynamic_cast<const TextAsset*>(a) ? TextOf(a) : a->name());
  return out;
}

// The registry is process-wide: every test starts and ends with it empty.
class HUResourcesTest : public ::testing::Test {
 protected:
  // engine_ is initialised before this body runs, so leftovers of earlier tests are removed with
  // an engine in place.
  HUResourcesTest() : engine_(Options()) { HUResources::RemoveAllAssetBundle(false); }
  // The members are still alive here, so the registry is emptied before the engine goes.
  ~HUResourcesTest() override { HUResources::RemoveAllAssetBundle(false); }

  static EngineOptions Options() {
    EngineOptions o;
    o.clock = std::make_shared<ManualClock>();
    o.streaming_assets_path = "/opt/game/package";
    return o;
  }

  // prefab_p: text assets named after their paths' ends, and the root template.
  static std::shared_ptr<AssetBundle> Prefabs(const std::string& marker = "") {
    AssetBundleBuilder b("prefab_p");
    // "prefab_p/" has 9 characters, so substr(9) makes "ui/a" the text of "prefab_p/ui/a", and the
    // marker tells two builds apart. The paths are chosen for LoadAll: an exact match, a longer
    // neighbour (ui_old) and one that holds the path further in.
    for (const char* path : {"prefab_p/ui", "prefab_p/ui/a", "prefab_p/ui_old/b", "prefab_p/x/prefab_p/ui/c",
                             "prefab_p/ui/login"})
      b.AddTextAsset(path, "", std::string(path).substr(9) + marker);
    b.AddTemplate("prefab_p/canvas", "Canvas", R"({"name":"Canvas"})");
    b.AddTexture("prefab_p/ui/bg", "bg", test::GradientPng(4, 4));
    return Load(b);
  }

  // ui_p: one texture sliced into two sprites, and a text.
  static std::shared_ptr<AssetBundle> Icons() {
    AssetBundleBuilder b("ui_p");
    b.AddTexture("ui_p/icons", "icons", test::GradientPng(8, 4),
                 {{"left", Rect(0, 0, 4, 4)}, {"right", Rect(4, 0, 4, 4)}});
    b.AddTextAsset("ui_p/readme", "readme", "icons");
    return Load(b);
  }

  Lines Errors() const { return log_.Lines(LogLevel::Error); }

  // Declared before engine_, so the capture is in place before the engine starts and outlasts it.
  LogCapture log_;
  Engine engine_;
};

TEST_F(HUResourcesTest, RegistersBundlesUnderTheirOwnNamesAndLogsEachRegistration) {
  auto prefabs = Prefabs();
  auto icons = Icons();
  HUResources::AddAssetBundle(prefabs);
  HUResources::AddAssetBundle(icons);
  EXPECT_TRUE(HUResources::Contains("prefab_p"));
  EXPECT_TRUE(HUResources::Contains("ui_p"));
  // Contains compares the name as given and does not lower its case, unlike the path-based loads.
  EXPECT_FALSE(HUResources::Contains("Prefab_P"));
  EXPECT_EQ(HUResources::Backup(), (std::vector<std::shared_ptr<AssetBundle>>{prefabs, icons}));

  // What the boot hook does: snapshot, then register the snapshot again.
  HUResources::AddRangeAssetBundle(HUResources::Backup());
  // The comparison is by pointer, so these are the same bundle objects in the same order.
  // Registering them again only adds two more log lines.
  EXPECT_EQ(HUResources::Backup(), (std::vector<std::shared_ptr<AssetBundle>>{prefabs, icons}));
  EXPECT_EQ(log_.Lines(LogLevel::Info), (Lines{"cached assetBundle -> prefab_p", "cached assetBundle -> ui_p",
                                               "cached assetBundle -> prefab_p", "cached assetBundle -> ui_p"}));
}

TEST_F(HUResourcesTest, ASecondBundleOfARegisteredNameReplacesTheEntryAndTheFirstStaysLoaded) {
  auto first = Prefabs(" (first)");
  auto second = Prefabs(" (second)");
  HUResources::AddAssetBundle(first);
  HUResources::AddAssetBundle(Icons());
  HUResources::AddAssetBundle(second);

  auto backup = HUResources::Backup();
  ASSERT_EQ(backup.size(), 2u);
  // The replacement takes over the first bundle's place in the order: second was added last but
  // stands ahead of the icons.
  EXPECT_EQ(backup[0], second);
  // Replacing an entry does not unload the old bundle, so whoever still holds it has to do that.
  EXPECT_TRUE(first->isLoaded());
  EXPECT_EQ(TextOf(HUResources::Load("prefab_p/ui/a")), "ui/a (second)");
}

TEST_F(HUResourcesTest, AnAbsentBundleIsAnArgumentErrorNamingTheParameter) {
  // The exception is caught by hand because its message is checked too: it must name the
  // parameter.
  try {
    HUResources::AddAssetBundle(nullptr);
    FAIL() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("assetBundle"), std::string::npos) << e.what();
  }
  // In a list, the bundles before the absent one are registered.
  EXPECT_THROW(HUResources::AddRangeAssetBundle({Icons(), nullptr, Prefabs()}), std::invalid_argument);
  // The list is worked through in order and nothing is undone, so a throw midway leaves the
  // registry partly filled.
  EXPECT_TRUE(HUResources::Contains("ui_p"));
  EXPECT_FALSE(HUResources::Contains("prefab_p"));
}

TEST_F(HUResourcesTest, RemovingUnloadsAndDestroysTheTakenAssetsOnlyWhenAsked) {
  for (bool isUnload : {false, true}) {
    SCOPED_TRACE(isUnload);
    auto bundle = Prefabs();
    HUResources::AddAssetBundle(bundle);
    // A Ref turns false once its object is destroyed, so it can be tested safely after the removal
    // where a raw pointer could not.
    Ref<TextAsset> taken(HUResources::Load<TextAsset>("prefab_p/ui/a"));
    ASSERT_TRUE(taken);

    HUResources::RemoveAssetBundle("PREFAB_P", isUnload);  // not exactly the name: nothing happens
    HUResources::RemoveAssetBundle("nosuch_p", isUnload);
    EXPECT_TRUE(HUResources::Contains("prefab_p"));

    HUResources::RemoveAssetBundle("prefab_p", isUnload);
    EXPECT_FALSE(HUResources::Contains("prefab_p"));
    // The bundle is unloaded in both passes. The flag decides only whether the assets already
    // taken from it are destroyed as well.
    EXPECT_FALSE(bundle->isLoaded());
    EXPECT_EQ(static_cast<bool>(taken), !isUnload);
  }
  // Removing a name that is not registered is silent: the two calls that did nothing logged no
  // error.
  EXPECT_TRUE(Errors().empty());
}

TEST_F(HUResourcesTest, RemovingAllUnloadsEveryBundleAndEmptiesTheRegistry) {
  for (bool isUnload : {false, true}) {
    SCOPED_TRACE(isUnload);
    auto prefabs = Prefabs();
    auto icons = Icons();
    HUResources::AddRangeAssetBundle({prefabs, icons});
    Ref<Sprite> sprite(HUResources::Load<Sprite>("ui_p/icons"));
    ASSERT_TRUE(sprite);

    // The flag works as in the single removal: both bundles are unloaded either way, and the
    // sprite survives only when it is false.
    HUResources::RemoveAllAssetBundle(isUnload);
    EXPECT_TRUE(HUResources::Backup().empty());
    EXPECT_FALSE(prefabs->isLoaded());
    EXPECT_FALSE(icons->isLoaded());
    EXPECT_EQ(static_cast<bool>(sprite), !isUnload);
  }
}

TEST_F(HUResourcesTest, ThePackageNameIsTheFirstSegmentInLowerCase) {
  struct Case {
    std::string path;
    std::string name;
  };
  // Both kinds of slash end the first segment, so "UI_P\\Icons/x" gives "ui_p". A leading slash
  // leaves that segment empty, and characters outside ASCII pass through while the P beside them
  // is lowered.
  const Case cases[] = {{"Prefab_P/UI/Login", "prefab_p"}, {"prefab_p\\ui\\login", "prefab_p"},
                        {"Scripts_P", "scripts_p"},       {"UI_P\\Icons/x", "ui_p"},
                        {"", ""},                         {"/prefab_p/ui", ""},
                        {"图集_P/头像", "图集_p"}};
  for (const Case& c : cases) EXPECT_EQ(HUResources::GetPackageName(c.path), c.name) << c.path;
}

TEST_F(HUResourcesTest, LoadFindsTheBundleByItsFirstSegmentAndTheAssetByTheLowerCasePath) {
  HUResources::AddAssetBundle(Prefabs());
  struct Case {
    std::string path;
    std::string text;  // of the result; "<none>" for none
    Lines errors;
  };
  // An unregistered bundle gives two lines, one from the path lookup with the lowered name and one
  // from Load with the path as written. An asset missing from a registered bundle gives none. The
  // empty path gets only the Load line, with two spaces where the path would stand.
  const Case cases[] = {
      {"Prefab_P/UI/Login", "ui/login", {}},
      {"prefab_p/ui/a", "ui/a", {}},
      // The bundle is found; the asset name keeps its backslashes.
      {"prefab_p\\ui\\login", "<none>", {}},
      {"prefab_p/ui/missing", "<none>", {}},
      {"", "<none>", {"Load  Failed"}},
      {"nosuch_p/x", "<none>", {"nosuch_p Package Not Found(nosuch_p/x)", "Load nosuch_p/x Failed"}},
      {"NoSuch_P\\x", "<none>", {"nosuch_p Package Not Found(NoSuch_P\\x)", "Load NoSuch_P\\x Failed"}},
      {"../../etc/passwd", "<none>", {".. Package Not Found(../../etc/passwd)", "Load ../../etc/passwd Failed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Leaves only this case's errors to compare, since the capture spans the whole loop.
    log_.Clear();
    EXPECT_EQ(TextOf(HUResources::Load(c.path)), c.text);
    EXPECT_EQ(Errors(), c.errors);
  }
}

TEST_F(HUResourcesTest, TypedLoadsGiveOnlyAssetsOfTheType) {
  HUResources::AddAssetBundle(Prefabs());
  HUResources::AddAssetBundle(Icons());
  // The root template, as the launcher asks for it.
  Template* canvas = HUResources::Load<Template>("prefab_p/" + std::string("Canvas"));
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->name(), "Canvas");
  // The asset exists but is a text, so the typed load gives null and, as the last check shows, no
  // error line.
  EXPECT_EQ(HUResources::Load<Texture2D>("prefab_p/ui/a"), nullptr);
  // A texture's sprite stands for it where a sprite is asked for.
  Sprite* left = HUResources::Load<Sprite>("UI_P/Icons");
  ASSERT_NE(left, nullptr);
  // Of the texture's two slices, the first one added is the one returned.
  EXPECT_EQ(left->name(), "left");
  EXPECT_TRUE(Errors().empty());
}

TEST_F(HUResourcesTest, LoadAllGivesEveryLongerNameThatContainsThePath) {
  HUResources::AddAssetBundle(Prefabs());
  // Any type: in the bundle's order, texture included; the exact name is
  // left out, and a name that holds the path further in is taken.
  EXPECT_EQ(TextsOf(HUResources::LoadAll("Prefab_P/UI")),
            (Lines{"ui/a", "ui_old/b", "x/prefab_p/ui/c", "ui/login", "bg"}));
  // The trailing slash keeps out "prefab_p/ui_old/b", which the call above took, and the type
  // keeps out the texture. That leaves three of the five.
  auto texts = HUResources::LoadAll<TextAsset>("prefab_p/ui/");
  ASSERT_TRUE(texts);
  ASSERT_EQ(texts->size(), 3u);
  EXPECT_EQ((*texts)[0]->text(), "ui/a");
  EXPECT_EQ((*texts)[1]->text(), "x/prefab_p/ui/c");
  EXPECT_EQ((*texts)[2]->text(), "ui/login");

  // A registered bundle without a match gives an empty list, while an unregistered one gives no
  // list at all, so callers must test the two separately.
  auto none = HUResources::LoadAll("prefab_p/nothing_here");
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
  EXPECT_TRUE(Errors().empty());

  // No bundle: none, with the one line of the path lookup.
  EXPECT_EQ(HUResources::LoadAll("nosuch_p/ui"), std::nullopt);
  // Unlike Load, LoadAll adds no "Load ... Failed" line of its own.
  EXPECT_EQ(Errors(), (Lines{"nosuch_p Package Not Found(nosuch_p/ui)"}));
}

TEST_F(HUResourcesTest, SubAssetsAndWholeBundleLoads) {
  HUResources::AddAssetBundle(Icons());

  // Asking for sprites leaves out the texture itself, so there are 2 results; the untyped call
  // below counts it as well and gets 3.
  auto sprites = HUResources::LoadAssetWithSubAssets<Sprite>("UI_P/icons");
  ASSERT_TRUE(sprites);
  ASSERT_EQ(sprites->size(), 2u);
  EXPECT_EQ((*sprites)[0]->name(), "left");
  EXPECT_EQ((*sprites)[1]->name(), "right");
  auto withTexture = HUResources::LoadAssetWithSubAssets("ui_p/icons");
  ASSERT_TRUE(withTexture);
  EXPECT_EQ(withTexture->size(), 3u);
  // An asset missing from a registered bundle gives an empty list here too, not an absent one.
  auto missing = HUResources::LoadAssetWithSubAssets("ui_p/nosuch");
  ASSERT_TRUE(missing);
  EXPECT_TRUE(missing->empty());

  auto all = HUResources::LoadAllAssets("ui_p");
  ASSERT_TRUE(all);
  EXPECT_EQ(all->size(), 4u);  // texture, two sprites, text
  auto allSprites = HUResources::LoadAllAssets<Sprite>("ui_p");
  ASSERT_TRUE(allSprites);
  // The type filter keeps the two sprites of the four assets and drops the texture and the text.
  EXPECT_EQ(allSprites->size(), 2u);
  EXPECT_TRUE(Errors().empty());

  // The whole-bundle form takes the name exactly and writes no line.
  EXPECT_EQ(HUResources::LoadAllAssets("UI_P"), std::nullopt);
  EXPECT_TRUE(Errors().empty());
  // The sub-asset form goes through the path lookup, so unlike the whole-bundle form it logs the
  // missing bundle.
  EXPECT_EQ(HUResources::LoadAssetWithSubAssets<Sprite>("nosuch_p/icons"), std::nullopt);
  EXPECT_EQ(Errors(), (Lines{"nosuch_p Package Not Found(nosuch_p/icons)"}));
}

TEST_F(HUResourcesTest, ThePackagedBundlesFolderLiesInThePackagedDataFolder) {
  // The folder is the streaming_assets_path from the fixture's options with "/AssetBundles"
  // appended.
  EXPECT_EQ(HUResources::AssetBundleFolder(), "/opt/game/package/AssetBundles");
  EXPECT_EQ(HUResources::PackageSuffix, "_p");
}

}  // namespace
}  // namespace vexora
