#include "vexora/launcher/HotUpdate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HotUpdateFixture.h"
#include "vexora/ui/Image.h"
#include "vexora/ui/Text.h"

namespace vexora {

struct HotUpdateTestPeer {
  static std::string Convert(long value) { return HotUpdate::Convert(value); }
};

namespace {


// Notes the boot screen's count and bar whenever the count changes, late
// in the frame, so the last report is seen before the scene switch.
class ProgressWatch : public Behaviour {
 public:
  std::vector<std::string>* counts = nullptr;
  std::vector<float>* fills = nullptr;
  void LateUpdate() override {
    Transform* text = transform()->Find("pgsDownloader/txtProgress");
    Transform* bar = transform()->Find("pgsDownloader/val");
    const std::string& now = text->gameObject()->GetComponent<Text>()->text();
    if (counts->empty() || counts->back() != now) {
      counts->push_back(now);
      fills->push_back(bar->gameObject()->GetComponent<Image>()->fillAmount());
    }
  }
};

using HotUpdateTest = test::HotUpdateFixture;
using test::BuiltBundle;
using test::Bytes;

TEST(HotUpdateConvert, WritesTheUnpackingAndTheDownloadForms) {
  struct Case {
    std::int64_t speed, received, size;
    std::string text;
  };
  const std::vector<Case> cases = {
      {0, 0, 0, "解压中... (不消耗流量)速率:0b/s"},
      {1023, 0, 0, "解压中... (不消耗流量)速率:1023b/s"},
      {1024, 0, 0, "解压中... (不消耗流量)速率:1k/s"},
      {1048575, 0, 0, "解压中... (不消耗流量)速率:1023k/s"},
      {1048576, 0, 0, "解压中... (不消耗流量)速率:1m/s"},
      {3 * 1048576 + 5, 0, 0, "解压中... (不消耗流量)速率:3m/s"},
      {1023, 500, 2000000, "下载速度 (500/2M )  1023 b/s"},
      {2047, 1500, 2000000, "下载速度 (1.5K/2M )  1 k/s"},
      {5 * 1048576, 1999, 3000000, "下载速度 (1.9K/3M )  5 m/s"},
  };
  for (const Case& c : cases) {
    AssetBundleUpdate::downloadSize = c.received;
    AssetBundleUpdate::curDataSize = c.size;
    EXPECT_EQ(HotUpdateTestPeer::Convert(static_cast<long>(c.speed)), c.text) << c.speed << " " << c.size;
  }
  AssetBundleUpdate::downloadSize = 0;
  AssetBundleUpdate::curDataSize = 0;
}

TEST_F(HotUpdateTest, AFirstStartShowsEachBundleThenLoadsTheScriptsAndCreatesTheRootObject) {
  OpenBootScene();
  ASSERT_NE(Part("pgsDownloader/val"), nullptr);
  std::vector<std::string> counts;
  std::vector<float> fills;
  auto* watch = GameObject::Find("HotUpdate")->AddComponent<ProgressWatch>();
  watch->counts = &counts;
  watch->fills = &fills;
  ASSERT_TRUE(TickUntil([] { return GameObject::Find("Canvas") != nullptr; }));
  // The package first, then the server's list: the bar fills twice. The
  // screen is seen once per frame and several bundles may load in one frame,
  // so the states seen are the reports in order (a subsequence), ending at
  // the last.
  auto inOrder = [](const auto& seen, const auto& all) {
    auto next = all.begin();
    for (const auto& state : seen) {
      next = std::find(next, all.end(), state);
      if (next == all.end()) return false;
      ++next;
    }
    return !seen.empty() && seen.front() == all.front() && seen.back() == all.back();
  };
  EXPECT_TRUE(inOrder(counts, std::vector<std::string>{"", "1/2", "2/2", "1/2", "2/2"}))
      << ::testing::PrintToString(counts);
  EXPECT_TRUE(inOrder(fills, std::vector<float>{0.0f, 0.5f, 1.0f, 0.5f, 1.0f})) << ::testing::PrintToString(fills);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "main");
  EXPECT_EQ(server_.Hits("AssetBundles/scripts_p"), 1);
  EXPECT_EQ(server_.Hits("AssetBundles/prefab_p"), 1);

  // The assembly came first, then one line per image, then the root object
  // (whose script component needs the assembly).
  ASSERT_NE(HotUpdate::mainAssembly, nullptr);
  EXPECT_EQ(HotUpdate::mainAssembly->componentTypes(), std::vector<std::string>{"DemoRoot"});
  const std::vector<std::string> lines = log_.Lines();
  auto at = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
  const auto load = at("load Assembly");
  ASSERT_LT(load, static_cast<long>(lines.size()));
  EXPECT_EQ(lines[load + 1], "core mode:SuperSet result:OK");
  EXPECT_EQ(lines[load + 2], "log mode:SuperSet result:OK");
  EXPECT_EQ(lines[load + 3], "Nope.dll mode:SuperSet result:AotAssemblyNotFound");
  EXPECT_EQ(lines[load + 4], "Forged.dll: missing or bad signature, not loaded");
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Forged.dll: missing or bad signature, not loaded"));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Nope.dll mode:SuperSet result:AotAssemblyNotFound"));
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "core mode:SuperSet result:OK"));
  EXPECT_LT(load, at("root awake hello"));
  EXPECT_TRUE(host_->HasMetadata("core"));
  EXPECT_FALSE(host_->HasMetadata("Nope.dll"));
  // Registered by the package, by the download and once more after the
  // scripts were loaded.
  EXPECT_EQ(Count("cached assetBundle -> scripts_p"), 3);
  EXPECT_EQ(Count("cached assetBundle -> prefab_p"), 3);

  GameObject* canvas = GameObject::Find("Canvas");
  EXPECT_EQ(canvas->componentCount(), 2);  // the transform and DemoRoot
  EXPECT_EQ(ReasonLines(), 0);
  EXPECT_EQ(UpdateManifest::FromJson(runtime_->settings().GetString("Version"))->Version, 2);
}

TEST_F(HotUpdateTest, EachFailureOpensTheDialogAndOkRetriesTheStep) {
  server_.Fail("UpdateManifest.txt", 2);
  OpenBootScene();
  // A handler that code put on "OK" before the start is dropped by it.
  int stale = 0;
  ButtonAt("Dialog/btnOk")->onClick().AddListener([&] { ++stale; });

  for (int failure = 1; failure <= 2; ++failure) {
    ASSERT_TRUE(TickUntil([&] { return DialogShown(); })) << failure;
    EXPECT_EQ(ReasonLines(), failure);
    // The updater waits at the gate: no new request while the dialog is open.
    const int hits = server_.Hits("UpdateManifest.txt");
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(server_.Hits("UpdateManifest.txt"), hits);
    EXPECT_TRUE(ButtonAt("Dialog/btnOk")->Click());
    EXPECT_FALSE(DialogShown());
  }
  ASSERT_TRUE(TickUntil([] { return GameObject::Find("Canvas") != nullptr; }));
  EXPECT_EQ(server_.Hits("UpdateManifest.txt"), 3);
  EXPECT_EQ(ReasonLines(), 2);
  EXPECT_EQ(stale, 0);
  EXPECT_FALSE(Application::quitRequested());
}

TEST_F(HotUpdateTest, CancelQuitsTheApplication) {
  server_.Fail("UpdateManifest.txt", -1);
  OpenBootScene();
  ASSERT_TRUE(TickUntil([&] { return DialogShown(); }));
  EXPECT_FALSE(Application::quitRequested());
  EXPECT_TRUE(ButtonAt("Dialog/btnCancel")->Click());
  EXPECT_TRUE(Application::quitRequested());
  EXPECT_EQ(GameObject::Find("Canvas"), nullptr);
}

TEST_F(HotUpdateTest, TheSpeedTextStaysAsTheSceneMadeItUntilASpeedArrives) {
  server_.Fail("UpdateManifest.txt", -1);
  OpenBootScene();
  ASSERT_TRUE(TickUntil([&] { return DialogShown(); }));
  GameObject* speed = Part("pgsDownloader/txtSpeed");
  EXPECT_FALSE(speed->activeSelf());
  EXPECT_EQ(speed->GetComponent<Text>()->text(), "");

  AssetBundleUpdate::downloadSpeed = 2048;
  Step();
  EXPECT_TRUE(speed->activeSelf());
  EXPECT_EQ(speed->GetComponent<Text>()->text(), "解压中... (不消耗流量)速率:2k/s");

  AssetBundleUpdate::curDataSize = 4000;
  AssetBundleUpdate::downloadSize = 1000;
  Step();
  EXPECT_EQ(speed->GetComponent<Text>()->text(), "下载速度 (1000/4K )  2 k/s");
}

// The hooks alone, on bundles registered by hand: the boot-scene hook acts
// on "Update" only, the main-scene hook on "main" in any letter case, and
// each acts once.
TEST_F(HotUpdateTest, TheSceneHooksActOnTheirScenesOnlyAndOnce) {
  for (const BuiltBundle& b : {Scripts(), Prefabs()}) HUResources::AddAssetBundle(AssetBundle::LoadFromMemory(b.bytes));
  SceneManager::AddScene(0, "update", [] {});
  SceneManager::AddScene(1, "Update", [] { GameObject::Create("boot"); });
  SceneManager::AddScene(2, "mainx", [] {});
  SceneManager::AddScene(3, "MaIn", [] {});
  auto canvases = [] {
    int n = 0;
    for (GameObject* go : SceneManager::GetActiveScene().GetRootGameObjects()) n += go->name() == "Canvas";
    return n;
  };

  SceneManager::LoadSceneImmediate(0);
  AddHooks();
  SceneManager::LoadScene(2);  // "update" goes, "mainx" comes: neither hook acts
  Step();
  EXPECT_EQ(Count("load Assembly"), 0);
  EXPECT_EQ(canvases(), 0);

  SceneManager::LoadScene(1);
  Step();
  SceneManager::LoadScene(3);  // "Update" goes, "MaIn" comes: both act
  Step();
  EXPECT_EQ(Count("load Assembly"), 1);
  EXPECT_NE(HotUpdate::mainAssembly, nullptr);
  EXPECT_EQ(canvases(), 1);
  EXPECT_TRUE(log_.Contains("root awake hello"));

  SceneManager::LoadScene(1);
  Step();
  SceneManager::LoadScene(3);
  Step();
  EXPECT_EQ(Count("load Assembly"), 1);
  EXPECT_EQ(canvases(), 0);
}

TEST_F(HotUpdateTest, AnAssemblyWithABadSignatureIsNotRun) {
  AssetBundleBuilder b("scripts_p");
  const std::string code = "Log.Debug('should not run')";
  b.AddTextAsset("scripts_p/hotupdate.lua", "HotUpdate.lua", code);
  b.AddTextAsset("scripts_p/hotupdate.lua.sig", "HotUpdate.lua.sig", Bytes(ScriptSigning::kSignatureSize, 7));
  HUResources::AddAssetBundle(AssetBundle::LoadFromMemory(test::Build(b)));
  SceneManager::AddScene(0, "Update", [] {});
  SceneManager::AddScene(1, "main", [] {});
  SceneManager::LoadSceneImmediate(0);
  AddHooks();
  SceneManager::LoadScene(1);
  Step();
  EXPECT_EQ(HotUpdate::mainAssembly, nullptr);
  EXPECT_FALSE(log_.Contains("should not run"));
  EXPECT_FALSE(log_.Lines(LogLevel::Error).empty());
  EXPECT_FALSE(log_.Contains("load Assembly"));
  EXPECT_NE(HotUpdate::assemblyProblem.find("HotUpdate.lua was refused"), std::string::npos)
      << HotUpdate::assemblyProblem;
}

}  // namespace
}  // namespace vexora
