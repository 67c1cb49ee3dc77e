#include "vexora/launcher/HotUpdate.h"

#include <cstdlib>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../assets/support/BundleFixtures.h"
#include "../assets/support/LoopbackServer.h"
#include "vexora/assets/AssetBundle.h"
#include "vexora/assets/AssetBundleBuilder.h"
#include "vexora/assets/AssetBundleManifest.h"
#include "vexora/assets/AssetRuntime.h"
#include "vexora/assets/Hash128.h"
#include "vexora/assets/SettingsStore.h"
#include "vexora/codec/Hex.h"
#include "vexora/core/Application.h"
#include "vexora/core/Engine.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/LogCapture.h"
#include "vexora/core/SceneManager.h"
#include "vexora/core/Template.h"
#include "vexora/launcher/AssetBundleUpdate.h"
#include "vexora/launcher/HUResources.h"
#include "vexora/launcher/LauncherComponents.h"
#include "vexora/launcher/UpdateManifest.h"
#include "vexora/script/Assembly.h"
#include "vexora/script/LuaScriptHost.h"
#include "vexora/script/MetadataImage.h"
#include "vexora/script/ScriptSigning.h"
#include "vexora/ui/Button.h"
#include "vexora/ui/Image.h"
#include "vexora/ui/Text.h"
#include "vexora_test/TempDir.h"

namespace vexora {

struct HotUpdateTestPeer {
  static std::string Convert(long value) { return HotUpdate::Convert(value); }
};

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;


// The hot-update assembly of these tests: one script component type that
// the root template carries, and a line when it wakes.
const char* const kScript = R"(
local Root = vexora.component("DemoRoot", { fields = { title = "" } })
function Root:Awake() Log.Debug("root awake " .. self.title) end
)";
const char* const kCanvas =
    R"({"name": "Canvas", "components": [{"type": "DemoRoot", "fields": {"title": "hello"}}]})";


// A distinct 32-digit hash per content (the updater only compares them).
std::string HashOf(const Bytes& bytes) {
  char text[33];
  std::snprintf(text, sizeof text, "%08x%08x%016zx", AssetBundle::ComputeCrc(bytes), 0x5eedu, bytes.size());
  return text;
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// An update server on loopback for one application version: files by name
// under the version folder, each with a number of 500 answers to give
// first, and a count of requests per path.
class UpdateServer {
 public:
  UpdateServer() {
    server_.server().Get(R"(/download/kvnp/1\.0\.3/Android/(.*))",
                         [this](const httplib::Request& req, httplib::Response& res) {
                           std::lock_guard lock(mutex_);
                           const std::string name = req.matches[1];
                           ++hits_[name];
                           if (fail_[name] != 0) {
                             if (fail_[name] > 0) --fail_[name];
                             res.status = 500;
                             return;
                           }
                           auto it = files_.find(name);
                           if (it == files_.end()) return void(res.status = 404);
                           res.set_content(std::string(it->second.begin(), it->second.end()),
                                           "application/octet-stream");
                         });
    server_.Start();
  }
  void Serve(const std::string& name, Bytes bytes) {
    std::lock_guard lock(mutex_);
    files_[name] = std::move(bytes);
  }
  // n 500 answers before the file is served; -1 for every request.
  void Fail(const std::string& name, int n) {
    std::lock_guard lock(mutex_);
    fail_[name] = n;
  }
  int Hits(const std::string& name) {
    std::lock_guard lock(mutex_);
    return hits_[name];
  }
  std::string Host() const { return "127.0.0.1:" + std::to_string(server_.port()); }

 private:
  std::mutex mutex_;
  std::map<std::string, Bytes> files_;
  std::map<std::string, int> fail_;
  std::map<std::string, int> hits_;
  test::LoopbackServer server_;
};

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

struct BuiltBundle {
  std::string name;
  Bytes bytes;
};

// A boot scene from the shipped content, an empty main scene, a package
// with the first build of the scripts and the root template (version 1)
// and a server with changed ones (version 2): the start loads the package,
// then downloads both bundles.
class HotUpdateTest : public ::testing::Test {
 protected:
  HotUpdateTest() {
    keys_ = *ScriptSigning::GenerateKeyPair();
    WriteSettings();
    WritePackage();
    ServeVersion2();
    HotUpdate::mainAssembly.reset();
    HotUpdate::assemblyProblem.clear();
    AssetBundleUpdate::downloadSize = 0;
    AssetBundleUpdate::downloadSpeed = 0;
    AssetBundleUpdate::curDataSize = 0;

    LuaScriptHostOptions hostOptions;
    hostOptions.signingPublicKey = keys_.publicKey;
    host_ = std::make_unique<LuaScriptHost>(hostOptions);
    EngineOptions o;
    o.clock = clock_;
    o.streaming_assets_path = dir_ / "package";
    o.persistent_data_path = dir_ / "data";
    std::filesystem::create_directories(o.persistent_data_path);
    engine_ = std::make_unique<Engine>(o);
    runtime_ = std::make_unique<AssetRuntime>(*engine_);
    HotUpdate::scriptHost = host_.get();
    RegisterLauncherComponents();
  }

  ~HotUpdateTest() override {
    HotUpdate::scriptHost = nullptr;
    HotUpdate::mainAssembly.reset();
    HotUpdate::assemblyProblem.clear();
    HUResources::RemoveAllAssetBundle(false);
    runtime_.reset();
    engine_.reset();
  }

  void WriteSettings() {
    std::filesystem::create_directories(dir_ / "package");
    std::ofstream(dir_ / "package" / "BuildSettings.json")
        << R"({"AppVersion": "1.0.3", "UpdateHost": ")" << server_.Host()
        << R"(", "GameServerHost": "127.0.0.1", "ScriptName": "HotUpdate.lua",)"
        << R"( "AOTMetaAssemblyNames": )" << aotNames_ << R"(, "ScriptSigningPublicKey": ")"
        << Hex::Encode(keys_.publicKey) << R"("})";
  }

  void WritePackage() {
    auto manifest = AssetBundleManifest::Create({});
    AssetBundleBuilder builder("AssetBundles");
    builder.AddManifest("assetbundles/assetbundlemanifest", *manifest);
    test::WriteFile(dir_ / "package" / "AssetBundles" / "AssetBundles", test::Build(builder));
    UpdateManifest m;
    m.Version = 1;
    m.Items.emplace();
    for (const BuiltBundle& b : {Scripts(std::string(kScript) + "\n-- packaged build\n"), Prefabs("packaged")}) {
      m.Items->insert_or_assign(b.name, UpdateItem{b.name, HashOf(b.bytes), AssetBundle::ComputeCrc(b.bytes),
                                                    static_cast<std::int64_t>(b.bytes.size())});
      test::WriteFile(dir_ / "package" / "AssetBundles" / b.name, b.bytes);
    }
    std::ofstream(dir_ / "package" / "UpdateManifest.txt") << m.ToJson();
  }

  BuiltBundle Scripts(const std::string& script = kScript) {
    AssetBundleBuilder b("scripts_p");
    const Bytes code(script.begin(), script.end());
    b.AddTextAsset("scripts_p/hotupdate.lua", "HotUpdate.lua", code);
    b.AddTextAsset("scripts_p/hotupdate.lua.sig", "HotUpdate.lua.sig", *ScriptSigning::SignAssembly(keys_.privateKey, code));
    for (const std::string module : {"core", "log"}) {
      Bytes image = *MetadataImage::FromBindings(module);
      b.AddTextAsset("scripts_p/" + module, module, image);
      b.AddTextAsset("scripts_p/" + module + ".sig", module + ".sig",
                     *ScriptSigning::SignMetadataImage(keys_.privateKey, image));
    }
    // An image of a module this build does not have: the host refuses it.
    ScriptModuleInterface unknown;
    unknown.name = "Nope.dll";
    Bytes nope = MetadataImage::Write(unknown);
    b.AddTextAsset("scripts_p/nope.dll", "Nope.dll", nope);
    b.AddTextAsset("scripts_p/nope.dll.sig", "Nope.dll.sig", *ScriptSigning::SignMetadataImage(keys_.privateKey, nope));
    // Signed with another key: never handed to the host.
    Bytes forged = *MetadataImage::FromBindings("core");
    auto other = *ScriptSigning::GenerateKeyPair();
    b.AddTextAsset("scripts_p/forged.dll", "Forged.dll", forged);
    b.AddTextAsset("scripts_p/forged.dll.sig", "Forged.dll.sig", *ScriptSigning::SignMetadataImage(other.privateKey, forged));
    return {"scripts_p", test::Build(b)};
  }

  BuiltBundle Prefabs(const std::string& build = "served") {
    AssetBundleBuilder b("prefab_p");
    b.AddTemplate("prefab_p/canvas", "Canvas", kCanvas);
    b.AddTextAsset("prefab_p/build", "build", Bytes(build.begin(), build.end()));
    return {"prefab_p", test::Build(b)};
  }

  void ServeVersion2() {
    UpdateManifest m;
    m.Version = 2;
    m.Items.emplace();
    for (const BuiltBundle& b : {Scripts(), Prefabs()}) {
      m.Items->insert_or_assign(b.name, UpdateItem{b.name, HashOf(b.bytes), AssetBundle::ComputeCrc(b.bytes),
                                                    static_cast<std::int64_t>(b.bytes.size())});
      server_.Serve("AssetBundles/" + b.name, b.bytes);
    }
    const std::string text = m.ToJson();
    server_.Serve("UpdateManifest.txt", Bytes(text.begin(), text.end()));
  }

  // The shipped scenes: the boot screen and a main scene.
  void AddScenes(std::string mainName = "main") {
    // ctest names the source tree; __FILE__ may be relative under a compiler cache.
    const char* source = std::getenv("VEXORA_SOURCE_DIR");
    ASSERT_NE(source, nullptr) << "VEXORA_SOURCE_DIR is not set (run through ctest)";
    const std::filesystem::path scenes = std::filesystem::path(source) / "examples" / "scenes";
    std::shared_ptr<Template> boot = Template::Parse(ReadText(scenes / "Update.json"));
    std::shared_ptr<Template> main = Template::Parse(ReadText(scenes / "main.json"));
    SceneManager::AddScene(0, "Update", [boot] { boot->Instantiate()->SetName(boot->rootName()); });
    SceneManager::AddScene(1, std::move(mainName), [main] { main->Instantiate()->SetName(main->rootName()); });
  }

  void OpenBootScene() {
    AddScenes();
    SceneManager::LoadSceneImmediate(0);
  }

  GameObject* Part(std::string_view path) {
    GameObject* boot = GameObject::Find("HotUpdate");
    if (!boot) return nullptr;
    Transform* t = boot->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  }
  Text* TextAt(std::string_view path) {
    GameObject* go = Part(path);
    return go ? go->GetComponent<Text>() : nullptr;
  }
  Button* ButtonAt(std::string_view path) {
    GameObject* go = Part(path);
    return go ? go->GetComponent<Button>() : nullptr;
  }
  bool DialogShown() {
    GameObject* d = Part("Dialog");
    return d && d->activeSelf();
  }

  void Step() {
    clock_->Advance(0.02);
    engine_->Tick();
  }
  // Ticks (with a moment for the server between frames) until `done`.
  template <class Pred>
  bool TickUntil(Pred done, std::function<void()> each = {}) {
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      Step();
      if (each) each();
      if (!done()) std::this_thread::sleep_for(1ms);
    }
    return done();
  }

  // A disabled HotUpdate in the active scene: its OnEnable registered the
  // hooks, and it never starts an update.
  void AddHooks() { GameObject::Create("boot")->AddComponent<HotUpdate>()->SetEnabled(false); }

  std::string ReasonPrefix() const { return server_.Host() + "/download/kvnp/1.0.3-reason:"; }
  long ReasonLines() const {
    auto lines = log_.Lines(LogLevel::Error);
    const std::string prefix = ReasonPrefix();
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  }
  long Count(const std::string& line) const {
    auto lines = log_.Lines();
    return std::count(lines.begin(), lines.end(), line);
  }

  std::string aotNames_ = R"(["core", "log", "Nope.dll", "Forged.dll"])";
  test::TempDir dir_;
  ScriptSigning::KeyPair keys_;
  UpdateServer server_;
  LogCapture log_;
  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
  std::unique_ptr<LuaScriptHost> host_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<AssetRuntime> runtime_;
};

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
  // The package first, then the server's list: the bar fills twice.
  EXPECT_EQ(counts, (std::vector<std::string>{"", "1/2", "2/2", "1/2", "2/2"}));
  EXPECT_EQ(fills, (std::vector<float>{0.0f, 0.5f, 1.0f, 0.5f, 1.0f}));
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
