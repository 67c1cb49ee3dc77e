#include "vexora/launcher/AssetBundleUpdate.h"

#include <exception>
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
#include "vexora/launcher/HUResources.h"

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
};

namespace {

using State = AssetBundleUpdate::State;
using StatePtr = std::shared_ptr<State>;
using ExceptionCallback = AssetBundleUpdate::ExceptionCallback;
using BundleCallback = AssetBundleUpdate::BundleCallback;
using UpdateCallback = AssetBundleUpdate::UpdateCallback;
using CompleteCallback = AssetBundleUpdate::CompleteCallback;
using ItemMap = UpdateManifest::ItemMap;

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
std::string ManifestProblem(const UpdateManifest& manifest) {
  if (!manifest.Items) return {};
  for (const auto& [key, item] : *manifest.Items) {
    if (std::string why = UnsafeName(key); !why.empty()) return why;
    if (std::string why = UnsafeName(item.Name); !why.empty()) return why;
  }
  return {};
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

Routine LoadConfigBody(StatePtr s, std::string path, ExceptionCallback onException,
                       AssetBundleUpdate::ManifestCallback callback) {
  bool goOn = true;
  while (goOn) {
    std::int64_t frame = Time::frameCount();
    std::optional<std::string> error = "no answer for " + path;
    std::string text;
    auto done = [&](const std::optional<std::string>& e, std::optional<std::string> body) {
      error = e && !e->empty() ? e : std::nullopt;
      if (!error) text = body.value_or(std::string());
    };
    Routine step = AssetBundleLoader::LoadTextAsset(path, done, kMaxManifestBytes);
    co_await std::move(step);
    if (error) {
      Fail(*error, onException);
    } else {
      goOn = false;
      std::string reason;
      std::optional<UpdateManifest> manifest = UpdateManifest::FromJson(text, &reason);
      if (manifest) reason = ManifestProblem(*manifest);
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

Routine LoadAssetBundleBody(StatePtr s, std::string path, std::string packageName, ItemMap items,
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
    const UpdateItem* entry = problem.empty() ? items.find(packageName) : nullptr;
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
                             ExceptionCallback onException, UpdateManifest manifest) {
  const ItemMap items = manifest.Items.value_or(ItemMap{});
  const std::string folder = HUResources::AssetBundleFolder();
  if (dependencyManifest) {
    for (const std::string& dependency : dependencyManifest->GetAllDependencies(item.Name)) {
      Routine load = LoadAssetBundleBody(s, folder, dependency, items, nullptr, onException);
      co_await std::move(load);
    }
  }
  Routine load = LoadAssetBundleBody(s, folder, item.Name, items, std::move(result), onException);
  co_await std::move(load);
}

// Empty when every dependency of the item has an entry in the manifest;
// otherwise names the first that has none.
std::string MissingDependency(const UpdateItem& item, const AssetBundleManifest& dependencies,
                              const UpdateManifest& manifest) {
  for (const std::string& dependency : dependencies.GetAllDependencies(item.Name)) {
    if (!manifest.Items || !manifest.Items->contains(dependency))
      return dependency + ", a dependency of " + item.Name + ", has no entry in the update manifest";
  }
  return {};
}

// One item of the package. Its loads report nothing (a packaged bundle that
// fails is fetched from the server), but a dependency that the manifest
// does not list can never load: that content fault reaches onException.
Routine LocalItem(StatePtr s, UpdateItem item, BundleCallback result,
                  std::shared_ptr<const AssetBundleManifest> dependencies, ExceptionCallback onException,
                  UpdateManifest manifest) {
  while (true) {
    std::int64_t frame = Time::frameCount();
    std::string missing = MissingDependency(item, *dependencies, manifest);
    if (missing.empty()) break;
    Fail(missing, onException);
    co_await Gate(s, frame);
  }
  Routine load = LoadDependenciesBody(s, std::move(item), std::move(result), std::move(dependencies), nullptr,
                                      std::move(manifest));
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
  const ItemMap items = manifest.Items.value_or(ItemMap{});
  AssetBundleUpdate::BundleHandler handler = [s, dependencies, onException, manifest](
                                                 UpdateItem item, std::function<void(std::shared_ptr<AssetBundle>)> result) {
    return LocalItem(s, std::move(item), std::move(result), dependencies, onException, manifest);
  };
  Routine run = RunQueue(MakeQueue(items, std::move(onUpdate), std::move(onComplete), std::move(handler)));
  co_await std::move(run);
}

Routine LoadCachePackageBody(StatePtr s, UpdateManifest manifest, UpdateCallback onUpdate,
                             CompleteCallback onComplete, ExceptionCallback onException) {
  HUResources::RemoveAllAssetBundle(false);
  std::string folder;
  Routine awaitCache = AwaitCacheFolder(s, onException, &folder);
  co_await std::move(awaitCache);
  const ItemMap items = manifest.Items.value_or(ItemMap{});
  PrefetchScope ahead(folder, AllOf(items));
  AssetBundleUpdate::BundleHandler handler = [s, folder, items, onException](
                                                 UpdateItem item, std::function<void(std::shared_ptr<AssetBundle>)> result) {
    return LoadAssetBundleBody(s, folder, item.Name, items, std::move(result), onException);
  };
  Routine run = RunQueue(MakeQueue(items, std::move(onUpdate), std::move(onComplete), std::move(handler)));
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
      ItemMap only{{item.Name, *cached}};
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
    Routine step = LoadConfigBody(s, s->updateManifest, onException, got);
    co_await std::move(step);
  }
  // LoadConfig ends without a manifest only when its callback throws.
  if (!remote || !local) co_return;

  AssetRuntime& runtime = AssetRuntime::Current();
  SettingsStore& store = runtime.settings();
  // A damaged cached text reads as no cached manifest (and is logged).
  std::optional<UpdateManifest> cached = UpdateManifest::LoadCached(store);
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
    // The commit point: the bundles are durable before the manifest that
    // names them.
    runtime.bundleCache().SyncFolders();
    if (!UpdateManifest::StoreCached(store, *remote)) Logger::Error("the update manifest could not be stored");
  } else {
    Logger::Info("Load From Local");
    Routine load = LoadLocalPackageBody(s, *local, std::move(onUpdate), std::move(onComplete), onException);
    co_await std::move(load);
    runtime.bundleCache().SyncFolders();
    if (!UpdateManifest::StoreCached(store, *local)) Logger::Error("the update manifest could not be stored");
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
                              std::move(onException), std::move(manifest));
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
  return LoadAssetBundleBody(state_, std::move(path), std::move(packageName), std::move(items), std::move(callback),
                             std::move(onException));
}

}  // namespace vexora
