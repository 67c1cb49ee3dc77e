#include "vexora/launcher/AssetBundleUpdate.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>

#include "launcher/detail/BundleAddress.h"
#include "vexora/assets/AssetBundle.h"
#include "vexora/assets/AssetBundleManifest.h"
#include "vexora/assets/AssetRuntime.h"
#include "vexora/assets/BundleCache.h"
#include "vexora/assets/SettingsStore.h"
#include "vexora/core/Logger.h"
#include "vexora/core/Time.h"
#include "vexora/launcher/AssetBundleLoader.h"
#include "vexora/launcher/ContentSignature.h"
#include "vexora/launcher/HUResources.h"
#include "vexora/launcher/HotUpdate.h"

namespace vexora {

std::int64_t AssetBundleUpdate::downloadSize = 0;
std::int64_t AssetBundleUpdate::downloadSpeed = 0;
std::int64_t AssetBundleUpdate::curDataSize = 0;

struct AssetBundleUpdate::State {
  std::string remoteAddress;
  std::string remoteAssetAddress;
  std::string remoteAssetBundle;
  std::string remoteAssetBundleConfig;
  std::string updateManifest;
  std::function<bool()> tryContinue;
  UpdateManifest cacheManifest;
  // The package's manifest bundle after LoadLocalPackage: it stays loaded
  // (outside the registry) for as long as the updater's state lives.
  std::shared_ptr<AssetBundle> manifestBundle;
  // Content signing, read from the build settings at first use: the key,
  // or absent when signing is off; a setting that is not a key is a build
  // fault that every checked step reports (signingProblem).
  bool signingRead = false;
  std::optional<std::vector<std::uint8_t>> signingKey;
  std::string signingProblem;
  // The checked signature of each manifest read, by the path it came
  // from; and the one kept with the cached manifest.
  std::map<std::string, std::shared_ptr<const ContentSignature>> signatures;
  std::shared_ptr<const ContentSignature> cacheSignature;
};

namespace {

using State = AssetBundleUpdate::State;
using StatePtr = std::shared_ptr<State>;
using ExceptionCallback = AssetBundleUpdate::ExceptionCallback;
using BundleCallback = AssetBundleUpdate::BundleCallback;
using UpdateCallback = AssetBundleUpdate::UpdateCallback;
using CompleteCallback = AssetBundleUpdate::CompleteCallback;
using ItemMap = UpdateManifest::ItemMap;
// A manifest's entries with the content signature its bundles are checked
// against, shared by the steps of all its items: a copy per item would make
// a start quadratic in the number of bundles.
struct Entries {
  ItemMap items;
  // Whether bundles are checked, and against what (absent when no checked
  // signature is known for the manifest: then every bundle is refused).
  bool signing = false;
  std::shared_ptr<const ContentSignature> signature;
};
using SharedEntries = std::shared_ptr<const Entries>;

constexpr std::string_view kSignatureKey = "VersionSignature";

// Whether content signing is on; reads the setting at first use.
bool Signing(State& s) {
  if (!s.signingRead) {
    s.signingRead = true;
    try {
      s.signingKey = ContentSignature::ConfiguredKey();
    } catch (const std::exception& e) {
      s.signingProblem = e.what();
    }
  }
  return s.signingKey || !s.signingProblem.empty();
}

std::shared_ptr<const ContentSignature> SignatureOf(State& s, const std::string& path) {
  auto it = s.signatures.find(path);
  return it == s.signatures.end() ? nullptr : it->second;
}

SharedEntries Share(State& s, ItemMap items, std::shared_ptr<const ContentSignature> signature) {
  return std::make_shared<const Entries>(Entries{std::move(items), Signing(s), std::move(signature)});
}

SharedEntries Share(State& s, const UpdateManifest& manifest, std::shared_ptr<const ContentSignature> signature) {
  return Share(s, manifest.Items.value_or(ItemMap{}), std::move(signature));
}

// Empty when the bundle just loaded for `entry` is the file that the
// content signature names (or signing is off); otherwise why not. The bytes
// checked are the bundle cache's copy, the one that later starts load; a
// copy that does not match is removed from the cache.
std::string SignatureProblem(const Entries& entries, const std::string& name, const UpdateItem& entry) {
  if (!entries.signing) return {};
  if (!entries.signature) return name + " is refused: no checked content signature lists it";
  BundleCache& cache = AssetRuntime::Current().bundleCache();
  const Hash128 hash = entry.GetHash();
  std::optional<std::filesystem::path> file = cache.GetCachedPath(name, hash);
  std::vector<std::uint8_t> bytes;
  if (file) {
    std::ifstream in(*file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) file.reset();
  }
  if (!file) return name + " cannot be checked against the content signature: it is not in the bundle cache";
  if (entries.signature->MatchesBundle(name, bytes)) return {};
  cache.Remove(name, hash);
  return name + " does not match the content signature";
}

// "UpdateManifest.sig" beside the manifest at `path`.
std::string SignaturePath(const std::string& path) {
  return path.substr(0, path.rfind('/') + 1) + std::string(ContentSignature::kFileName);
}

// Every folder is for the Android player, on every platform: the server
// holds one content build.
constexpr std::string_view kPlatformFolder = "Android";
// No update manifest comes near this; a longer body is a hostile server.
constexpr std::int64_t kMaxManifestBytes = std::int64_t{16} << 20;

void Fail(const std::string& error, const ExceptionCallback& onException) {
  Logger::Error(detail::ClipForLog(error));
  if (onException) onException(error);
}

// What stands between two attempts of a step: the launcher's gate when it
// is set; otherwise nothing, except one frame when the attempt failed in
// the frame it began, so a step that fails at once cannot spin forever
// inside one frame.
Routine Gate(StatePtr s, std::int64_t attemptFrame) {
  if (s->tryContinue) {
    // Asked through the state each frame: the launcher may replace it.
    WaitUntil open{[s] { return !s->tryContinue || s->tryContinue(); }};
    co_await std::move(open);
  } else if (Time::frameCount() == attemptFrame) {
    co_await NextFrame{};
  }
}

std::string UnsafeName(std::string_view name) {
  std::string why;
  if (BundleCache::IsSafeName(name, &why)) return {};
  return "the bundle name \"" + std::string(name) + "\" is refused: " + why;
}

// Empty when every entry can be used as it stands; otherwise why not.
std::string UnsafeEntry(const UpdateManifest& manifest) {
  for (const auto& [key, item] : manifest.Items ? *manifest.Items : ItemMap{}) {
    if (std::string why = UnsafeName(key); !why.empty()) return why;
    if (std::string why = UnsafeName(item.Name); !why.empty()) return why;
  }
  return {};
}

// Empty when the manifest can start the game; otherwise why not. A start
// needs the scripts and the root template: a fetched manifest without them
// would be loaded, cached and then leave every later start without a game.
std::string CannotStart(const UpdateManifest& manifest) {
  if (!manifest.Items || manifest.Items->empty()) return "it lists no bundles";
  for (const std::string& needed : {HotUpdate::ScriptPackage, HotUpdate::PrefabPackage})
    if (!manifest.Items->contains(needed)) return "it lists no \"" + needed + "\" bundle";
  return {};
}

// What makes a manifest unusable. The packaged one may list nothing (a
// package that ships no bundles downloads them all); retrying could never
// change it, so only its names are checked here.
std::string ManifestProblem(const UpdateManifest& manifest, bool mustStart) {
  if (std::string why = UnsafeEntry(manifest); !why.empty()) return why;
  return mustStart ? CannotStart(manifest) : std::string();
}

// Waits until the bundle cache offers a folder; without one no versioned
// request can run, so this is reported and retried at the gate.
Routine AwaitCacheFolder(StatePtr s, ExceptionCallback onException, std::string* folder) {
  while (true) {
    std::int64_t frame = Time::frameCount();
    if (std::optional<std::string> found = AssetBundleUpdate::GetCache()) {
      *folder = std::move(*found);
      co_return;
    }
    Fail("the bundle cache has no folder", onException);
    co_await Gate(s, frame);
  }
}

// One text fetch: *error holds the failure, or is absent and *text holds
// the body.
// Manifests and signatures are small: a body past the cap fails at once.
Routine FetchText(std::string path, std::optional<std::string>* error, std::string* text) {
  *error = "no answer for " + path;
  auto done = [error, text](const std::optional<std::string>& e, std::optional<std::string> body) {
    *error = e && !e->empty() ? e : std::nullopt;
    if (!*error) *text = body.value_or(std::string());
  };
  Routine step = AssetBundleLoader::LoadTextAsset(path, done, kMaxManifestBytes);
  co_await std::move(step);
}

Routine LoadConfigBody(StatePtr s, std::string path, ExceptionCallback onException,
                       AssetBundleUpdate::ManifestCallback callback, bool mustStart = true) {
  bool goOn = true;
  while (goOn) {
    std::int64_t frame = Time::frameCount();
    std::optional<std::string> error;
    std::string text;
    Routine step = FetchText(path, &error, &text);
    co_await std::move(step);
    if (error) {
      Fail(*error, onException);
    } else {
      goOn = false;
      std::string reason;
      std::optional<UpdateManifest> manifest = UpdateManifest::FromJson(text, &reason);
      if (manifest) reason = ManifestProblem(*manifest, mustStart);
      if (manifest && reason.empty() && Signing(*s)) {
        // Fetched with the manifest, every time: a manifest is used only
        // with the signature that matches it.
        s->signatures.erase(path);
        reason = s->signingProblem;
        if (reason.empty()) {
          const std::string sigPath = SignaturePath(path);
          std::optional<std::string> sigError;
          std::string sigText;
          Routine fetch = FetchText(sigPath, &sigError, &sigText);
          co_await std::move(fetch);
          std::optional<ContentSignature> signature;
          if (sigError) {
            reason = "its content signature " + sigPath + " cannot be fetched: " + *sigError;
          } else if (!(signature = ContentSignature::Verify(*s->signingKey, sigText, &reason))) {
            reason = sigPath + ": " + reason;
          } else if (!signature->MatchesManifest(text)) {
            reason = "it does not match its content signature " + sigPath;
          } else {
            s->signatures[path] = std::make_shared<const ContentSignature>(std::move(*signature));
          }
        }
      }
      if (!manifest || !reason.empty()) {
        // Going on without a manifest would leave the start with nothing to
        // load; the server may publish a good one, so fetch again.
        Logger::Error(detail::ClipForLog(text));
        Fail(path + " is not a usable update manifest: " + reason, onException);
        goOn = true;
      } else {
        try {
          if (callback) callback(std::move(*manifest));
        } catch (const std::exception& e) {
          Logger::Error(detail::ClipForLog(text));
          Logger::Error(e.what());
        }
      }
    }
    if (goOn) co_await Gate(s, frame);
  }
}

Routine LoadAssetBundleManifestBody(StatePtr s, ExceptionCallback onException, BundleCallback callback) {
  bool goOn = true;
  while (goOn) {
    std::int64_t frame = Time::frameCount();
    const std::string folder = HUResources::AssetBundleFolder();
    std::string error = "no answer for the manifest bundle of " + folder;
    std::shared_ptr<AssetBundle> got;
    auto done = [&](const std::string& e, std::shared_ptr<AssetBundle> bundle) {
      error = e.empty() && !bundle ? error : e;
      got = std::move(bundle);
    };
    Routine step = AssetBundleLoader::LoadAssetBundleManifest(folder, done);
    co_await std::move(step);
    if (error.empty()) {
      goOn = false;
      if (callback) callback(std::move(got));
    } else {
      Fail(error, onException);
      co_await Gate(s, frame);
    }
  }
}

// A loaded bundle that does not match the content signature is unloaded
// and counts as a failed load (the reason is returned).
std::string Refused(const Entries& entries, const std::string& name, const UpdateItem& entry,
                    std::shared_ptr<AssetBundle>& bundle) {
  std::string problem = SignatureProblem(entries, name, entry);
  if (!problem.empty() && bundle) {
    bundle->Unload(true);
    bundle.reset();
  }
  return problem;
}

Routine LoadAssetBundleBody(StatePtr s, std::string path, std::string packageName, SharedEntries entries,
                            BundleCallback callback, ExceptionCallback onException) {
  if (HUResources::Contains(packageName)) {
    if (callback) callback(nullptr);
    co_return;
  }
  std::string folder = std::move(path);
  bool goOn = true;
  while (goOn) {
    std::int64_t frame = Time::frameCount();
    std::string problem = UnsafeName(packageName);
    const UpdateItem* entry = problem.empty() ? entries->items.find(packageName) : nullptr;
    if (problem.empty() && !entry) problem = packageName + " has no entry in the update manifest";
    if (!problem.empty()) {
      Fail(problem, onException);
      co_await Gate(s, frame);
      continue;
    }
    std::string error = "no answer for " + packageName;
    std::shared_ptr<AssetBundle> got;
    auto done = [&](const std::string& e, std::shared_ptr<AssetBundle> bundle) {
      error = e.empty() && !bundle ? error : e;
      got = std::move(bundle);
    };
    Routine step =
        AssetBundleLoader::LoadAssetBundle(folder, packageName, entry->GetHash(), entry->CRC, done, entry->Size);
    co_await std::move(step);
    if (error.empty()) error = Refused(*entries, packageName, *entry, got);
    if (error.empty()) {
      goOn = false;
      HUResources::AddAssetBundle(got);
      if (callback) callback(std::move(got));
      continue;
    }
    Logger::Error(detail::ClipForLog(error));
    if (folder == s->remoteAssetBundle) {
      if (onException) onException(error);
    } else {
      // A bundle missing from the package or the cache folder comes from
      // the server with the same hash; only the server's failure counts.
      folder = s->remoteAssetBundle;
    }
    co_await Gate(s, frame);
  }
}

Routine LoadDependenciesBody(StatePtr s, UpdateItem item, BundleCallback result,
                             std::shared_ptr<const AssetBundleManifest> dependencyManifest,
                             ExceptionCallback onException, SharedEntries entries) {
  const std::string folder = HUResources::AssetBundleFolder();
  if (dependencyManifest) {
    for (const std::string& dependency : dependencyManifest->GetAllDependencies(item.Name)) {
      Routine load = LoadAssetBundleBody(s, folder, dependency, entries, nullptr, onException);
      co_await std::move(load);
    }
  }
  Routine load = LoadAssetBundleBody(s, folder, item.Name, entries, std::move(result), onException);
  co_await std::move(load);
}

// Empty when every dependency of the item has an entry in the manifest;
// otherwise names the first that has none.
std::string MissingDependency(const UpdateItem& item, const AssetBundleManifest& dependencies, const ItemMap& items) {
  for (const std::string& dependency : dependencies.GetAllDependencies(item.Name)) {
    if (!items.contains(dependency))
      return dependency + ", a dependency of " + item.Name + ", has no entry in the update manifest";
  }
  return {};
}

// One item of the package. A packaged bundle that fails to load is fetched
// from the server without a report; only when the server fails too is that
// reported, so the player is asked before each further attempt (a bundle
// that neither has would otherwise be retried every frame, unseen). A
// dependency that the manifest does not list can never load: that content
// fault is reported as well.
Routine LocalItem(StatePtr s, UpdateItem item, BundleCallback result,
                  std::shared_ptr<const AssetBundleManifest> dependencies, ExceptionCallback onException,
                  SharedEntries entries) {
  while (true) {
    std::int64_t frame = Time::frameCount();
    std::string missing = MissingDependency(item, *dependencies, entries->items);
    if (missing.empty()) break;
    Fail(missing, onException);
    co_await Gate(s, frame);
  }
  Routine load = LoadDependenciesBody(s, std::move(item), std::move(result), std::move(dependencies),
                                      std::move(onException), std::move(entries));
  co_await std::move(load);
}

// The bundles of the server's list that Download will fetch rather than
// take from the cache folder, in list order.
std::vector<AssetBundleLoader::PrefetchItem> RemoteFetches(const UpdateManifest& remote, const UpdateManifest& cached) {
  std::vector<AssetBundleLoader::PrefetchItem> out;
  if (!remote.Items) return out;
  for (const auto& [key, item] : *remote.Items) {
    const UpdateItem* had = cached.Items ? cached.Items->find(item.Name) : nullptr;
    if (had && had->GetHash() == item.GetHash()) continue;
    out.push_back({item.Name, item.GetHash(), item.CRC, item.Size});
  }
  return out;
}

// Bundles taken up ahead of the queue while it runs: downloads on the wire,
// cached copies checked. Ends with the routine that holds it, also when
// that is dropped half-way (the application closes).
struct PrefetchScope {
  PrefetchScope(std::string url, std::vector<AssetBundleLoader::PrefetchItem> items) {
    AssetBundleLoader::Prefetch(std::move(url), std::move(items));
  }
  ~PrefetchScope() { AssetBundleLoader::CancelPrefetch(); }
  PrefetchScope(const PrefetchScope&) = delete;
  PrefetchScope& operator=(const PrefetchScope&) = delete;
};

std::vector<AssetBundleLoader::PrefetchItem> AllOf(const ItemMap& items) {
  std::vector<AssetBundleLoader::PrefetchItem> out;
  for (const auto& [key, item] : items) out.push_back({item.Name, item.GetHash(), item.CRC, item.Size});
  return out;
}

Routine RunQueue(AssetBundleUpdate::BundleLoading queue) {
  Routine run = queue.Handle();
  co_await std::move(run);
}

AssetBundleUpdate::BundleLoading MakeQueue(const ItemMap& map, UpdateCallback onUpdate, CompleteCallback onComplete,
                                           AssetBundleUpdate::BundleHandler handler) {
  AssetBundleUpdate::BundleLoading queue;
  queue.SetOnComplete(std::move(onComplete));
  queue.SetOnUpdate([onUpdate = std::move(onUpdate)](const UpdateItem&, const std::shared_ptr<AssetBundle>&,
                                                     const LoadingItem& progress) {
    if (onUpdate) onUpdate(progress);
  });
  queue.SetOnHandle(std::move(handler));
  for (const auto& [name, item] : map) {
    std::int64_t size = item.Size;
    queue.AddItem(item, [size] { return size; });
  }
  return queue;
}

Routine LoadLocalPackageBody(StatePtr s, UpdateManifest manifest, UpdateCallback onUpdate, CompleteCallback onComplete,
                             ExceptionCallback onException) {
  std::string cacheFolder;
  Routine awaitCache = AwaitCacheFolder(s, onException, &cacheFolder);
  co_await std::move(awaitCache);

  std::shared_ptr<const AssetBundleManifest> dependencies;
  while (!dependencies) {
    std::int64_t frame = Time::frameCount();
    std::shared_ptr<AssetBundle> manifestBundle;
    auto got = [&manifestBundle](std::shared_ptr<AssetBundle> bundle) { manifestBundle = std::move(bundle); };
    Routine step = LoadAssetBundleManifestBody(s, onException, got);
    co_await std::move(step);
    auto* found = manifestBundle->LoadAsset<AssetBundleManifest>(AssetBundleManifest::kAssetName);
    if (found) {
      // Shares the bundle that owns the dependency manifest.
      dependencies = std::shared_ptr<const AssetBundleManifest>(manifestBundle, found);
      s->manifestBundle = std::move(manifestBundle);
    } else {
      Fail("the manifest bundle " + manifestBundle->name() + " holds no " +
               std::string(AssetBundleManifest::kAssetName),
           onException);
      co_await Gate(s, frame);
    }
  }

  HUResources::RemoveAllAssetBundle(false);
  const SharedEntries entries = Share(*s, manifest, SignatureOf(*s, s->updateManifest));
  AssetBundleUpdate::BundleHandler handler = [s, dependencies, onException, entries](
                                                 UpdateItem item, std::function<void(std::shared_ptr<AssetBundle>)> result) {
    return LocalItem(s, std::move(item), std::move(result), dependencies, onException, entries);
  };
  Routine run = RunQueue(MakeQueue(entries->items, std::move(onUpdate), std::move(onComplete), std::move(handler)));
  co_await std::move(run);
}

Routine LoadCachePackageBody(StatePtr s, UpdateManifest manifest, UpdateCallback onUpdate,
                             CompleteCallback onComplete, ExceptionCallback onException) {
  HUResources::RemoveAllAssetBundle(false);
  std::string folder;
  Routine awaitCache = AwaitCacheFolder(s, onException, &folder);
  co_await std::move(awaitCache);
  const SharedEntries entries = Share(*s, manifest, s->cacheSignature);
  PrefetchScope ahead(folder, AllOf(entries->items));
  AssetBundleUpdate::BundleHandler handler = [s, folder, entries, onException](
                                                 UpdateItem item, std::function<void(std::shared_ptr<AssetBundle>)> result) {
    return LoadAssetBundleBody(s, folder, item.Name, entries, std::move(result), onException);
  };
  Routine run = RunQueue(MakeQueue(entries->items, std::move(onUpdate), std::move(onComplete), std::move(handler)));
  co_await std::move(run);
}

Routine DownloadBody(StatePtr s, UpdateItem item, BundleCallback callback, ExceptionCallback onException) {
  HUResources::RemoveAssetBundle(item.Name, false);
  std::string folder;
  Routine awaitCache = AwaitCacheFolder(s, onException, &folder);
  co_await std::move(awaitCache);
  bool goOn = true;
  while (goOn) {
    std::int64_t frame = Time::frameCount();
    AssetBundleUpdate::curDataSize = item.Size;
    if (std::string problem = UnsafeName(item.Name); !problem.empty()) {
      Fail(problem, onException);
      co_await Gate(s, frame);
      continue;
    }
    const UpdateItem* cached = s->cacheManifest.Items ? s->cacheManifest.Items->find(item.Name) : nullptr;
    if (cached && cached->GetHash() == item.GetHash()) {
      Logger::Info("local cache");
      SharedEntries only = Share(*s, ItemMap{{item.Name, *cached}}, SignatureOf(*s, s->remoteAssetBundleConfig));
      Routine load = LoadAssetBundleBody(s, folder, item.Name, std::move(only), std::move(callback), onException);
      co_await std::move(load);
      co_return;
    }
    std::string error = "no answer for " + item.Name;
    std::shared_ptr<AssetBundle> got;
    auto done = [&](const std::string& e, std::shared_ptr<AssetBundle> bundle) {
      error = e.empty() && !bundle ? error : e;
      got = std::move(bundle);
    };
    Routine step =
        AssetBundleLoader::LoadAssetBundle(s->remoteAssetBundle, item.Name, item.GetHash(), item.CRC, done, item.Size);
    co_await std::move(step);
    if (error.empty()) {
      const SharedEntries checked = Share(*s, ItemMap{}, SignatureOf(*s, s->remoteAssetBundleConfig));
      error = Refused(*checked, item.Name, item, got);
    }
    if (error.empty()) {
      goOn = false;
      HUResources::AddAssetBundle(got);
      if (callback) callback(std::move(got));
    } else {
      Fail(error, onException);
      co_await Gate(s, frame);
    }
  }
}

Routine PackageSizeBody(StatePtr s, std::vector<UpdateItem> items, AssetBundleUpdate::SizesCallback callback,
                        ExceptionCallback onException) {
  std::vector<std::int64_t> sizes;
  for (const UpdateItem& item : items) {
    if (std::string problem = UnsafeName(item.Name); !problem.empty()) {
      Logger::Error(problem);
      if (onException) onException(item.Name + " 获取文件大小失败");
      co_return;
    }
    while (true) {
      std::int64_t frame = Time::frameCount();
      std::string error = "no answer for the size of " + item.Name;
      std::int64_t size = -1;
      auto done = [&](const std::string& e, std::int64_t n) {
        error = e;
        size = n;
      };
      Routine step = AssetBundleLoader::LoadAssetBundleSize(s->remoteAssetBundle + item.Name, done);
      co_await std::move(step);
      if (error.empty()) {
        sizes.push_back(size);
        break;
      }
      Logger::Error(error);
      if (onException) onException(item.Name + " 获取文件大小失败");
      if (Time::frameCount() == frame) co_await NextFrame{};
    }
  }
  if (callback) callback(std::move(sizes));
}

// The cached manifest stands for "every bundle of it is in the bundle
// cache". When one is not (the disk was full, the cache folder is damaged),
// the manifest is not stored: the next start then loads again instead of
// taking a cache that is not there.
// With content signing, the manifest's signature is stored first, under
// kSignatureKey (and the empty text without signing, so that no signature
// of an earlier manifest is ever taken for this one).
void StoreWhenCached(AssetRuntime& runtime, const UpdateManifest& manifest, const ContentSignature* signature) {
  for (const auto& [name, item] : manifest.Items ? *manifest.Items : ItemMap{}) {
    if (!runtime.bundleCache().IsCached(name, item.GetHash())) {
      Logger::Error("the update manifest is not stored: " + name + " is not in the bundle cache");
      return;
    }
  }
  // The commit point: the bundles are durable before the manifest that
  // names them.
  runtime.bundleCache().SyncFolders();
  if (!runtime.settings().SetString(kSignatureKey, signature ? signature->text() : std::string()) ||
      !UpdateManifest::StoreCached(runtime.settings(), manifest))
    Logger::Error("the update manifest could not be stored");
}

// The cached manifest's signature, checked again; absent (logged) when the
// stored one is missing, does not verify or does not list every bundle of
// the manifest, so that the cached manifest is not used.
std::shared_ptr<const ContentSignature> CachedSignature(State& s, SettingsStore& store, const UpdateManifest& cached) {
  std::string why = s.signingProblem;
  std::optional<ContentSignature> signature;
  if (why.empty()) signature = ContentSignature::Verify(*s.signingKey, store.GetString(kSignatureKey), &why);
  if (signature) {
    for (const auto& [name, item] : cached.Items ? *cached.Items : ItemMap{}) {
      if (!signature->ListsBundle(name)) {
        why = "it does not list " + name;
        signature.reset();
        break;
      }
    }
  }
  if (!signature) {
    Logger::Error("the cached update manifest is not used: its content signature is refused: " + why);
    return nullptr;
  }
  return std::make_shared<const ContentSignature>(std::move(*signature));
}

Routine StartBody(StatePtr s, UpdateCallback onUpdate, CompleteCallback onComplete, ExceptionCallback onException) {
  std::optional<UpdateManifest> remote;
  std::optional<UpdateManifest> local;
  {
    auto got = [&remote](UpdateManifest m) { remote = std::move(m); };
    Routine step = LoadConfigBody(s, s->remoteAssetBundleConfig, onException, got);
    co_await std::move(step);
  }
  {
    auto got = [&local](UpdateManifest m) { local = std::move(m); };
    Routine step = LoadConfigBody(s, s->updateManifest, onException, got, /*mustStart=*/false);
    co_await std::move(step);
  }
  // LoadConfig ends without a manifest only when its callback throws.
  if (!remote || !local) co_return;

  AssetRuntime& runtime = AssetRuntime::Current();
  SettingsStore& store = runtime.settings();
  // A damaged cached text reads as no cached manifest (and is logged).
  std::optional<UpdateManifest> cached = UpdateManifest::LoadCached(store);
  if (cached && Signing(*s)) {
    s->cacheSignature = CachedSignature(*s, store, *cached);
    if (!s->cacheSignature) cached.reset();
  }
  bool serverNewer = false;
  if (cached) {
    s->cacheManifest = *cached;
    if (local->Version > cached->Version) {
      runtime.bundleCache().ClearCache();
      Logger::Info("ClearCache");
      UpdateManifest::ClearCached(store);
      // The cached manifest is gone with the cache: from here on this is a
      // first start, so a newer server is compared against the package.
      cached.reset();
    } else if (remote->Version <= cached->Version) {
      Logger::Info("Load From Cache");
      Routine load = LoadCachePackageBody(s, *cached, std::move(onUpdate), std::move(onComplete), onException);
      co_await std::move(load);
      co_return;
    } else {
      serverNewer = true;
    }
  }

  HUResources::RemoveAllAssetBundle(false);
  if (serverNewer || remote->Version > local->Version) {
    if (!cached) {
      Routine preload = LoadLocalPackageBody(s, *local, onUpdate, nullptr, onException);
      co_await std::move(preload);
      s->cacheManifest = *local;
    }
    Logger::Info("Load From Remote");
    PrefetchScope ahead(s->remoteAssetBundle, RemoteFetches(*remote, s->cacheManifest));
    AssetBundleUpdate::BundleHandler handler = [s, onException](
                                                   UpdateItem item, std::function<void(std::shared_ptr<AssetBundle>)> result) {
      return DownloadBody(s, std::move(item), std::move(result), onException);
    };
    Routine run = RunQueue(MakeQueue(remote->Items.value_or(ItemMap{}), std::move(onUpdate), std::move(onComplete),
                                     std::move(handler)));
    co_await std::move(run);
    StoreWhenCached(runtime, *remote, SignatureOf(*s, s->remoteAssetBundleConfig).get());
  } else {
    Logger::Info("Load From Local");
    Routine load = LoadLocalPackageBody(s, *local, std::move(onUpdate), std::move(onComplete), onException);
    co_await std::move(load);
    // A package that cannot start the game is never cached, so that a
    // server manifest of the same version is still taken later.
    if (std::string why = CannotStart(*local); !why.empty())
      Logger::Error("the packaged update manifest is not stored: " + why);
    else
      StoreWhenCached(runtime, *local, SignatureOf(*s, s->updateManifest).get());
  }
}

}  // namespace

AssetBundleUpdate::AssetBundleUpdate(std::string_view updateBaseAddress, std::string_view packagePath)
    : state_(std::make_shared<State>()) {
  SetRemoteAddress(updateBaseAddress);
  SetLocalPath(packagePath);
}

AssetBundleUpdate::~AssetBundleUpdate() = default;

void AssetBundleUpdate::SetRemoteAddress(std::string_view updateBaseAddress) {
  State& s = *state_;
  s.remoteAddress = "http://" + std::string(updateBaseAddress);
  s.remoteAssetAddress = s.remoteAddress + "/" + std::string(kPlatformFolder);
  s.remoteAssetBundle = s.remoteAssetAddress + "/AssetBundles/";
  s.remoteAssetBundleConfig = s.remoteAssetAddress + "/UpdateManifest.txt";
}

void AssetBundleUpdate::SetLocalPath(std::string_view packagePath) {
  state_->updateManifest = std::string(packagePath) + "/UpdateManifest.txt";
}

const std::string& AssetBundleUpdate::RemoteAddress() const { return state_->remoteAddress; }
const std::string& AssetBundleUpdate::RemoteAssetAddress() const { return state_->remoteAssetAddress; }
const std::string& AssetBundleUpdate::RemoteAssetBundle() const { return state_->remoteAssetBundle; }
const std::string& AssetBundleUpdate::RemoteAssetBundleConfig() const { return state_->remoteAssetBundleConfig; }
const std::string& AssetBundleUpdate::UpdateManifestPath() const { return state_->updateManifest; }

const std::function<bool()>& AssetBundleUpdate::TryContinue() const { return state_->tryContinue; }
void AssetBundleUpdate::SetTryContinue(std::function<bool()> predicate) { state_->tryContinue = std::move(predicate); }

const UpdateManifest& AssetBundleUpdate::cacheManifest() const { return state_->cacheManifest; }
void AssetBundleUpdate::SetCacheManifest(UpdateManifest manifest) { state_->cacheManifest = std::move(manifest); }

Routine AssetBundleUpdate::Start(UpdateCallback onUpdate, CompleteCallback onComplete, ExceptionCallback onException) {
  return StartBody(state_, std::move(onUpdate), std::move(onComplete), std::move(onException));
}

AssetBundleUpdate::BundleLoading AssetBundleUpdate::CreateFixedLoading(const UpdateManifest::ItemMap& map,
                                                                       UpdateCallback onUpdate,
                                                                       CompleteCallback onComplete,
                                                                       BundleHandler handler) const {
  return MakeQueue(map, std::move(onUpdate), std::move(onComplete), std::move(handler));
}

Routine AssetBundleUpdate::LoadLocalPackage(UpdateManifest manifest, UpdateCallback onUpdate,
                                            CompleteCallback onComplete, ExceptionCallback onException) {
  return LoadLocalPackageBody(state_, std::move(manifest), std::move(onUpdate), std::move(onComplete),
                              std::move(onException));
}

Routine AssetBundleUpdate::LoadDependencies(UpdateItem item, BundleCallback result,
                                            std::shared_ptr<const AssetBundleManifest> dependencyManifest,
                                            ExceptionCallback onException, UpdateManifest manifest) {
  return LoadDependenciesBody(state_, std::move(item), std::move(result), std::move(dependencyManifest),
                              std::move(onException), Share(*state_, manifest, SignatureOf(*state_, state_->updateManifest)));
}

std::optional<std::string> AssetBundleUpdate::GetCache() {
  AssetRuntime* runtime = AssetRuntime::TryCurrent();
  if (!runtime) return std::nullopt;
  std::vector<std::filesystem::path> folders = runtime->bundleCache().GetAllCachePaths();
  if (folders.empty()) return std::nullopt;
  return folders.front().string();
}

Routine AssetBundleUpdate::LoadCachePackage(UpdateManifest manifest, UpdateCallback onUpdate,
                                            CompleteCallback onComplete, ExceptionCallback onException) {
  return LoadCachePackageBody(state_, std::move(manifest), std::move(onUpdate), std::move(onComplete),
                              std::move(onException));
}

Routine AssetBundleUpdate::LoadConfig(std::string path, ExceptionCallback onException, ManifestCallback callback) {
  return LoadConfigBody(state_, std::move(path), std::move(onException), std::move(callback));
}

Routine AssetBundleUpdate::LoadAssetBundleManifest(ExceptionCallback onException, BundleCallback callback) {
  return LoadAssetBundleManifestBody(state_, std::move(onException), std::move(callback));
}

Routine AssetBundleUpdate::PackageSize(std::vector<UpdateItem> items, SizesCallback callback,
                                       ExceptionCallback onException) {
  return PackageSizeBody(state_, std::move(items), std::move(callback), std::move(onException));
}

Routine AssetBundleUpdate::Download(UpdateItem item, BundleCallback callback, ExceptionCallback onException) {
  return DownloadBody(state_, std::move(item), std::move(callback), std::move(onException));
}

Routine AssetBundleUpdate::LoadAssetBundle(std::string path, std::string packageName, UpdateManifest::ItemMap items,
                                           BundleCallback callback, ExceptionCallback onException) {
  return LoadAssetBundleBody(state_, std::move(path), std::move(packageName),
                             Share(*state_, std::move(items), SignatureOf(*state_, state_->remoteAssetBundleConfig)),
                             std::move(callback), std::move(onException));
}

}  // namespace vexora
