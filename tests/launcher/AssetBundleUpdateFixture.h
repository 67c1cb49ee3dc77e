#pragma once
// An engine on a manual clock with its asset runtime, a packaged data folder
// and an update server on loopback, for tests of the bundle updater.
//
// Content builds are written as the bundle tool writes them: one bundle per
// entry (a text asset "<name>/note"), the manifest bundle "AssetBundles"
// with the dependency manifest, and UpdateManifest.txt with the entries in
// load order. The server serves the folder of the application version
// kAppVersion under /download/kvnp/ and records every request; a test can
// queue faulty answers per path.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../assets/support/BundleFixtures.h"
#include "../assets/support/LoopbackServer.h"
#include "vexora/assets/AssetBundle.h"
#include "vexora/assets/AssetBundleBuilder.h"
#include "vexora/assets/AssetBundleManifest.h"
#include "vexora/assets/AssetRuntime.h"
#include "vexora/assets/BundleCache.h"
#include "vexora/assets/SettingsStore.h"
#include "vexora/assets/TextAsset.h"
#include "vexora/core/Behaviour.h"
#include "vexora/core/Engine.h"
#include "vexora/core/GameObject.h"
#include "vexora/codec/Ed25519.h"
#include "vexora/codec/Hex.h"
#include "vexora/core/LogCapture.h"
#include "vexora/launcher/AssetBundleUpdate.h"
#include "vexora/launcher/ContentSignature.h"
#include "vexora/launcher/HUResources.h"
#include "vexora/launcher/UpdateManifest.h"
#include "vexora_test/TempDir.h"

namespace vexora::test {
// Internal to each test file (clang 14 cannot instrument inline coroutines).
namespace {

namespace fs = std::filesystem;

struct BundleSource {
  std::string name;
  std::string note;
  std::vector<std::string> dependencies;
};
using Content = std::vector<BundleSource>;

// Three bundles in a chain: prefab_p needs scripts_p, which needs text_p.
inline Content BaseContent() {
  return {{"prefab_p", "canvas 1", {"scripts_p"}}, {"text_p", "hello 1", {}}, {"scripts_p", "icons 1", {"text_p"}}};
}

// `content` with the notes of the named bundles replaced.
inline Content Changed(Content content, const std::map<std::string, std::string>& notes) {
  for (auto& b : content)
    if (auto it = notes.find(b.name); it != notes.end()) b.note = it->second;
  return content;
}

// A content digest for the test builds (two FNV-1a passes).
inline Hash128 Digest(const std::vector<std::uint8_t>& bytes) {
  Hash128::Bytes out{};
  std::uint64_t a = 0xcbf29ce484222325ull, b = 0x84222325cbf29ce4ull;
  for (std::uint8_t c : bytes) {
    a = (a ^ c) * 0x100000001b3ull;
    b = (b ^ c) * 0x100000001b3ull + 1;
  }
  for (int i = 0; i < 8; ++i) {
    out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(a >> (8 * i));
    out[static_cast<std::size_t>(8 + i)] = static_cast<std::uint8_t>(b >> (8 * i));
  }
  return Hash128(out);
}

// Writes a build into `folder` (the one that holds UpdateManifest.txt and
// AssetBundles/), replacing what was there, and returns its manifest. With
// a private key, UpdateManifest.sig too, signing `signedBytes` in place of
// a bundle's real bytes where given.
inline UpdateManifest WriteBuild(const fs::path& folder, std::int32_t version, const Content& content,
                                 const std::vector<std::uint8_t>* privateKey = nullptr,
                                 const std::map<std::string, std::vector<std::uint8_t>>& signedBytes = {}) {
  fs::remove_all(folder);
  std::vector<AssetBundleManifest::BundleInfo> infos;
  std::map<std::string, std::vector<std::uint8_t>> files;
  for (const auto& b : content) {
    files[b.name] = TextBundle(b.name, b.note);
    infos.push_back({b.name, Digest(files[b.name]), b.dependencies});
  }
  std::string reason;
  auto dependencies = AssetBundleManifest::Create(infos, &reason);
  EXPECT_TRUE(dependencies) << reason;
  AssetBundleBuilder manifestBundle("AssetBundles");
  manifestBundle.AddManifest("assetbundles/assetbundlemanifest", *dependencies);

  UpdateManifest manifest;
  manifest.Version = version;
  manifest.Items.emplace();
  auto add = [&](const std::string& n) {
    if (manifest.Items->contains(n)) return;
    const auto& bytes = files[n];
    manifest.Items->insert_or_assign(
        n, UpdateItem{n, Digest(bytes).ToString(), AssetBundle::ComputeCrc(bytes), static_cast<std::int64_t>(bytes.size())});
  };
  for (const auto& [n, bytes] : files) {
    for (const auto& d : dependencies->GetAllDependencies(n)) add(d);
    add(n);
  }
  for (const auto& [n, bytes] : files) WriteFile(folder / "AssetBundles" / n, bytes);
  WriteFile(folder / "AssetBundles" / "AssetBundles", Build(manifestBundle));
  std::string text = manifest.ToJson();
  WriteFile(folder / "UpdateManifest.txt", std::vector<std::uint8_t>(text.begin(), text.end()));
  if (privateKey) {
    std::map<std::string, ContentSignature::Digest> digests;
    for (const auto& [n, bytes] : files) {
      auto replaced = signedBytes.find(n);
      digests[n] = ContentSignature::DigestOf(replaced != signedBytes.end() ? replaced->second : bytes);
    }
    auto signature = ContentSignature::Create(*privateKey, text, digests, &reason);
    EXPECT_TRUE(signature) << reason;
    WriteFile(folder / "UpdateManifest.sig", std::vector<std::uint8_t>(signature->begin(), signature->end()));
  }
  return manifest;
}

inline std::vector<std::string> Names(const UpdateManifest& m) {
  std::vector<std::string> out;
  for (const auto& [n, item] : *m.Items) out.push_back(n);
  return out;
}

class UpdateHost : public Behaviour {};

Routine MarkEnd(Routine routine, bool* ended) {
  co_await std::move(routine);
  *ended = true;
}

class UpdaterFixture : public ::testing::Test {
 protected:
  static constexpr const char* kAppVersion = "1.0.3";

  UpdaterFixture() {
    AssetBundleUpdate::downloadSize = 0;
    AssetBundleUpdate::downloadSpeed = 0;
    AssetBundleUpdate::curDataSize = 0;
    HUResources::RemoveAllAssetBundle(false);
    auto& s = server_.server();
    auto serve = [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); };
    // HEAD requests are answered by the GET route, without the body.
    s.Get(R"(/(.*))", serve);
    server_.Start();
  }

  ~UpdaterFixture() override {
    HUResources::RemoveAllAssetBundle(false);
    host_ = nullptr;
    runtime_.reset();
    engine_.reset();
  }

  // Makes the engine; a test may first prepare the data folder.
  void Boot() {
    if (keys_) {
      const std::string settings = "{\"ContentSigningPublicKey\": \"" + Hex::Encode(keys_->publicKey) + "\"}";
      WriteFile(package() / "BuildSettings.json", std::vector<std::uint8_t>(settings.begin(), settings.end()));
    }
    EngineOptions o;
    o.clock = clock_;
    o.streaming_assets_path = package();
    o.persistent_data_path = dir_ / "data";
    fs::create_directories(o.persistent_data_path);
    engine_ = std::make_unique<Engine>(o);
    runtime_ = std::make_unique<AssetRuntime>(*engine_);
    host_ = GameObject::Create("host")->AddComponent<UpdateHost>();
  }

  fs::path package() const { return dir_ / "package"; }
  fs::path serverFolder() const { return dir_ / "server" / "download" / "kvnp" / kAppVersion / "Android"; }
  std::string base() const { return "127.0.0.1:" + std::to_string(server_.port()) + "/download/kvnp/" + kAppVersion; }
  std::string BundlePath(const std::string& name) const {
    return std::string("/download/kvnp/") + kAppVersion + "/Android/AssetBundles/" + name;
  }
  std::string ManifestPath() const { return std::string("/download/kvnp/") + kAppVersion + "/Android/UpdateManifest.txt"; }

  UpdateManifest Publish(std::int32_t version, const Content& content) {
    return WriteBuild(serverFolder(), version, content, signingKey());
  }
  UpdateManifest Install(std::int32_t version, const Content& content) {
    return WriteBuild(package(), version, content, signingKey());
  }

  // Content signing for the builds written from now on, and the build
  // setting that turns the check on (written before Boot).
  void SignContent() {
    keys_ = Ed25519::GenerateKeyPair();
    ASSERT_TRUE(keys_);
  }
  const std::vector<std::uint8_t>* signingKey() const { return keys_ ? &keys_->privateKey : nullptr; }

  // Queues answers for the next requests of `path`: "500" answers with that
  // status, anything else is sent as the body.
  void Queue(const std::string& path, std::vector<std::string> answers) {
    std::lock_guard lock(mutex_);
    for (auto& a : answers) faults_[path].push_back(std::move(a));
  }

  int Hits(const std::string& methodAndPath) {
    std::lock_guard lock(mutex_);
    auto it = hits_.find(methodAndPath);
    return it == hits_.end() ? 0 : it->second;
  }
  // The bundles fetched from the server's bundle folder, in request order.
  std::vector<std::string> Fetched() {
    std::lock_guard lock(mutex_);
    return fetched_;
  }
  void ClearRequests() {
    std::lock_guard lock(mutex_);
    hits_.clear();
    fetched_.clear();
  }

  // A fresh updater with recording callbacks; its gate (set at the first
  // failure, as the launcher does) opens while `retry` is true.
  struct Run {
    std::unique_ptr<AssetBundleUpdate> updater;
    std::vector<LoadingItem> progress;
    std::vector<std::string> errors;
    int completed = 0;
    bool retry = false;
    bool* ended = nullptr;
  };
  std::unique_ptr<Run> StartUpdate() {
    auto run = std::make_unique<Run>();
    run->updater = std::make_unique<AssetBundleUpdate>(base(), package().string());
    Run* r = run.get();
    Routine routine = r->updater->Start([r](const LoadingItem& p) { r->progress.push_back(p); },
                                        [r] { ++r->completed; },
                                        [r](const std::string& e) {
                                          r->errors.push_back(e);
                                          r->retry = false;
                                          r->updater->SetTryContinue([r] { return r->retry; });
                                        });
    run->ended = Begin(std::move(routine));
    return run;
  }

  bool* Begin(Routine routine) {
    bool* ended = ended_.emplace_back(std::make_unique<bool>(false)).get();
    host_->StartCoroutine(MarkEnd(std::move(routine), ended));
    return ended;
  }

  // Ends every routine started so far, as closing the application would.
  void Interrupt() {
    Object::DestroyImmediate(host_->gameObject());
    host_ = GameObject::Create("host")->AddComponent<UpdateHost>();
  }

  void Step() {
    clock_->Advance(0.02);
    engine_->Tick();
  }
  // Ticks until `done` holds, for a few seconds of wall time at most (the
  // server answers on its own thread).
  template <class Pred>
  bool TickUntil(Pred done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      Step();
      if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  bool Finish(Run& run) {
    return TickUntil([&] { return *run.ended; });
  }
  // Ticks `frames` frames, giving the server time to answer in between.
  void Idle(int frames) {
    for (int i = 0; i < frames; ++i) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  std::string StoredVersion() { return runtime_->settings().GetString("Version"); }
  BundleCache& cache() { return runtime_->bundleCache(); }

  // The note of each registered bundle, by name.
  static std::map<std::string, std::string> Registered() {
    std::map<std::string, std::string> out;
    for (const auto& b : HUResources::Backup()) {
      auto* note = b->LoadAsset<TextAsset>("note");
      out[b->name()] = note ? std::string(note->text()) : "<no note>";
    }
    return out;
  }
  static std::map<std::string, std::string> Notes(const Content& content) {
    std::map<std::string, std::string> out;
    for (const auto& b : content) out[b.name] = b.note;
    return out;
  }

  // The updater's own info lines, in order.
  std::vector<std::string> PathLines() const {
    std::vector<std::string> out;
    for (const auto& line : log_.Lines(LogLevel::Info))
      if (line == "ClearCache" || line == "Load From Cache" || line == "Load From Local" ||
          line == "Load From Remote" || line == "local cache")
        out.push_back(line);
    return out;
  }

  LogCapture log_;
  TempDir dir_;

 private:
  void Answer(const httplib::Request& req, httplib::Response& res) {
    std::string answer;
    bool faulty = false;
    {
      std::lock_guard lock(mutex_);
      ++hits_[req.method + " " + req.path];
      if (req.method == "GET" && req.path.starts_with(BundlePath(""))) fetched_.push_back(req.path.substr(BundlePath("").size()));
      auto it = faults_.find(req.path);
      if (it != faults_.end() && !it->second.empty()) {
        answer = std::move(it->second.front());
        it->second.pop_front();
        faulty = true;
      }
    }
    if (faulty) {
      if (answer == "500") return void(res.status = 500);
      return res.set_content(answer, "application/octet-stream");
    }
    if (req.path.find("..") != std::string::npos) return void(res.status = 400);
    fs::path file = dir_ / "server" / fs::path(req.path).relative_path();
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return void(res.status = 404);
    std::vector<std::uint8_t> bytes = ReadFile(file);
    res.set_content(std::string(bytes.begin(), bytes.end()), "application/octet-stream");
  }

  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
  std::optional<Ed25519::KeyPair> keys_;
  LoopbackServer server_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<AssetRuntime> runtime_;
  UpdateHost* host_ = nullptr;
  std::vector<std::unique_ptr<bool>> ended_;
  std::mutex mutex_;
  std::map<std::string, int> hits_;
  std::vector<std::string> fetched_;
  std::map<std::string, std::deque<std::string>> faults_;
};

}  // namespace
}  // namespace vexora::test
