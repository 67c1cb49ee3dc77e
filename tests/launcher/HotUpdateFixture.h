#pragma once
// The start against a loopback update server, for the launcher's tests: a
// package with the first build of the scripts and the root template
// (version 1), a server with changed ones (version 2), an engine on a
// manual clock and the shipped scenes.

#include <gtest/gtest.h>

#include <cstdlib>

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
#include "vexora/launcher/HotUpdate.h"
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

namespace vexora::test {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// The hot-update assembly of these tests: one script component type that
// the root template carries, and a line when it wakes.
inline constexpr const char* kScript = R"(
local Root = vexora.component("DemoRoot", { fields = { title = "" } })
function Root:Awake() Log.Debug("root awake " .. self.title) end
)";
inline constexpr const char* kCanvas =
    R"({"name": "Canvas", "components": [{"type": "DemoRoot", "fields": {"title": "hello"}}]})";


// A distinct 32-digit hash per content (the updater only compares them).
inline std::string HashOf(const Bytes& bytes) {
  char text[33];
  std::snprintf(text, sizeof text, "%08x%08x%016zx", AssetBundle::ComputeCrc(bytes), 0x5eedu, bytes.size());
  return text;
}

inline std::string ReadText(const std::filesystem::path& path) {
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

struct BuiltBundle {
  std::string name;
  Bytes bytes;
};

// A boot scene from the shipped content, an empty main scene, a package
// with the first build of the scripts and the root template (version 1)
// and a server with changed ones (version 2): the start loads the package,
// then downloads both bundles.
class HotUpdateFixture : public ::testing::Test {
 protected:
  HotUpdateFixture() {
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

  ~HotUpdateFixture() override {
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

}  // namespace vexora::test
