#pragma once
// The content updater: at every start it brings the game's bundles up to
// date and leaves every bundle of the current content version loaded and
// registered with HUResources.
//
// Start() reads the remote manifest (update server), the packaged manifest
// (packaged data folder) and the cached manifest (settings store, key
// "Version"), and takes one of three paths:
//   cached manifest C, package L <= C, server R <= C   the bundle cache
//                                                       ("Load From Cache");
//                                                       nothing is stored
//   R > L, or R > C                                     the server's list
//                                                       ("Load From Remote");
//                                                       R is stored
//   otherwise                                           the package
//                                                       ("Load From Local");
//                                                       L is stored
// A package newer than C first empties the bundle cache ("ClearCache") and
// the stored manifest, and from then on counts as a start without a cached
// manifest. Without one, the server's list is preceded by a pre-load of the
// package (which fills the bundle cache by the packaged hashes) and compared
// against L, so only bundles changed since the package was built are
// downloaded. A cached text that is not a manifest counts as none. The
// manifest is stored only after all its bundles were loaded, and only when
// the bundle cache holds every one of them (a full disk leaves it unstored,
// logged, so the next start loads again rather than trusting the cache).
//
// The retry loop: every fetch or load step runs until it succeeds. A failed
// attempt writes its error to the error log and (except where a step says
// otherwise) passes it to onException; then, if TryContinue is set, the
// step waits until it returns true (asked once per frame), else it goes on
// at once. An attempt that failed in the frame it began waits one frame
// first, so no step spins inside one frame. There is no limit on attempts.
// Failures of content that a retry cannot mend (an unsafe bundle name, a
// dependency without an entry in Items, a bundle cache without a folder, a
// manifest text that is not a manifest) are reported the same way, with a
// text that says what is wrong, and retried at the gate; they never crash.
// A manifest is usable only when it lists bundles, among them "scripts_p"
// and "prefab_p" (HotUpdate::ScriptPackage, PrefabPackage): one without
// them is refused like a malformed one, so it is never loaded or cached.
// A packaged bundle that fails goes to the server without a report; if the
// server fails too, that is reported (so the player is asked before each
// further attempt).
//
// Content signing (see ContentSignature.h): with the build setting
// "ContentSigningPublicKey", every manifest is fetched with the
// UpdateManifest.sig beside it, and is refused (reported, fetched again at
// the gate) unless the signature verifies and matches its text; every
// bundle loaded is checked against the signed digest (the bundle cache's
// copy is hashed) and refused the same way, its cached copy removed. The
// cached manifest's signature is kept in the settings store under
// "VersionSignature" (the empty text without signing); a cached manifest
// whose stored signature does not verify is not used. Without the setting
// nothing of this happens.
//
// Bundle names from manifests are outside input: each goes through
// BundleCache::IsSafeName before it is joined to any folder or address. A
// fetched manifest with an unsafe name is refused as a whole.
//
// Log lines (engine log, info): "ClearCache", "Load From Cache",
// "Load From Local", "Load From Remote", "local cache"; every error text at
// error level.
//
// Lifetime: routines returned by an updater share its state, so they stay
// valid if the updater object goes away while they run. Every operation
// that returns a routine does its work only when the routine is run.
// Callbacks may be absent; an absent one is skipped. Exceptions thrown by
// callbacks are not caught here (except in LoadConfig, see there). Main
// thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vexora/core/Routine.h"
#include "vexora/launcher/FixedLoading.h"
#include "vexora/launcher/LoadingItem.h"
#include "vexora/launcher/OnHandle.h"
#include "vexora/launcher/UpdateItem.h"
#include "vexora/launcher/UpdateManifest.h"

namespace vexora {

class AssetBundle;
class AssetBundleManifest;

class AssetBundleUpdate {
 public:
  using UpdateCallback = std::function<void(const LoadingItem&)>;
  using CompleteCallback = std::function<void()>;
  using ExceptionCallback = std::function<void(const std::string& error)>;
  // A bundle, or none (nullptr) when the bundle was registered already.
  using BundleCallback = std::function<void(std::shared_ptr<AssetBundle>)>;
  using ManifestCallback = std::function<void(UpdateManifest)>;
  using SizesCallback = std::function<void(std::vector<std::int64_t>)>;
  using BundleLoading = FixedLoading<UpdateItem, std::shared_ptr<AssetBundle>>;
  using BundleHandler = OnHandle<UpdateItem, std::shared_ptr<AssetBundle>>;

  // Bytes received so far by the current versioned bundle request; set to
  // 0 when such a request starts (AssetBundleLoader).
  static std::int64_t downloadSize;
  // The last measured receive rate of a versioned bundle request, in bytes
  // per second; never reset (AssetBundleLoader).
  static std::int64_t downloadSpeed;
  // The manifest size of the bundle that the current download step
  // handles; 0 until the first download step and never set back.
  static std::int64_t curDataSize;

  // `updateBaseAddress` is the update base address without scheme
  // ("host/download/kvnp/1.0.3"); `packagePath` the packaged data folder.
  AssetBundleUpdate(std::string_view updateBaseAddress, std::string_view packagePath);
  ~AssetBundleUpdate();
  AssetBundleUpdate(const AssetBundleUpdate&) = delete;
  AssetBundleUpdate& operator=(const AssetBundleUpdate&) = delete;

  // Sets RemoteAddress ("http://" + base), RemoteAssetAddress (+ "/Android"),
  // RemoteAssetBundle (+ "/AssetBundles/") and RemoteAssetBundleConfig
  // (+ "/UpdateManifest.txt").
  void SetRemoteAddress(std::string_view updateBaseAddress);
  // Sets UpdateManifest to packagePath + "/UpdateManifest.txt".
  void SetLocalPath(std::string_view packagePath);

  const std::string& RemoteAddress() const;
  const std::string& RemoteAssetAddress() const;
  // The server's bundle folder; ends in "/".
  const std::string& RemoteAssetBundle() const;
  const std::string& RemoteAssetBundleConfig() const;
  // The packaged manifest's path.
  const std::string& UpdateManifestPath() const;

  // The retry gate; absent until the launcher sets it. Replacing it while a
  // step waits takes effect at the next ask.
  const std::function<bool()>& TryContinue() const;
  void SetTryContinue(std::function<bool()> predicate);

  // The manifest whose bundles the bundle cache is taken to hold: the
  // cached manifest read at start, or the packaged one after a pre-load.
  // Download compares against it.
  const UpdateManifest& cacheManifest() const;
  void SetCacheManifest(UpdateManifest manifest);

  // The whole update (see the top of this file). onComplete is called by
  // the last loading queue's run, before the manifest is stored.
  Routine Start(UpdateCallback onUpdate, CompleteCallback onComplete, ExceptionCallback onException);

  // A queue over the map's items in map order, each counted by its Size;
  // its OnUpdate forwards only the LoadingItem. Not yet run.
  BundleLoading CreateFixedLoading(const UpdateManifest::ItemMap& map, UpdateCallback onUpdate,
                                   CompleteCallback onComplete, BundleHandler handler) const;

  // Loads the package's manifest bundle (kept loaded, unregistered), empties
  // the registry (keeping taken assets), then loads every bundle of the
  // manifest from the packaged bundles folder after its dependencies. Its
  // failures go to the server without a report; only a manifest bundle that
  // cannot be loaded or lacks its dependency manifest, a dependency without
  // an entry in the manifest's Items, and a bundle that the server refuses
  // too, reach onException.
  Routine LoadLocalPackage(UpdateManifest manifest, UpdateCallback onUpdate, CompleteCallback onComplete,
                           ExceptionCallback onException);
  // Loads every dependency of the item that the dependency manifest names
  // (in its load order), then the item, from the packaged bundles folder;
  // `result` receives the item's bundle. An absent dependency manifest
  // loads the item alone.
  Routine LoadDependencies(UpdateItem item, BundleCallback result,
                           std::shared_ptr<const AssetBundleManifest> dependencyManifest,
                           ExceptionCallback onException, UpdateManifest manifest);

  // The first folder of the bundle cache; none when there is no asset
  // runtime or its cache offers no folder.
  static std::optional<std::string> GetCache();

  // Empties the registry, then loads every bundle of the manifest through
  // the bundle cache by its hash, falling back to the server.
  Routine LoadCachePackage(UpdateManifest manifest, UpdateCallback onUpdate, CompleteCallback onComplete,
                           ExceptionCallback onException);

  // Fetches `path` (address or local path) and reads it as a manifest,
  // retrying until it is a usable manifest (safe bundle names, the scripts
  // and the root template, and with content signing a matching signature
  // from the UpdateManifest.sig beside it); the callback receives it. Fetch failures report the request's error; a text that is
  // not a usable manifest is written to the error log and reported with
  // the reason. A callback that throws is logged with the text and ends
  // the routine.
  Routine LoadConfig(std::string path, ExceptionCallback onException, ManifestCallback callback);

  // The package's manifest bundle (from HUResources::AssetBundleFolder()),
  // retried until it loads.
  Routine LoadAssetBundleManifest(ExceptionCallback onException, BundleCallback callback);

  // The size of each item's file in the server's bundle folder
  // (RemoteAssetBundle + name), in item order. A failed query reports
  // name + " 获取文件大小失败" and is repeated at once, without the gate. An
  // item with an unsafe name is reported the same way and ends the routine
  // without the callback.
  Routine PackageSize(std::vector<UpdateItem> items, SizesCallback callback, ExceptionCallback onException);

  // One bundle of the remote manifest: unregisters the bundle of that name,
  // then loads it from the bundle cache folder when cacheManifest has the
  // same hash for it ("local cache"), else downloads it by its hash from
  // the server (which the bundle cache serves when it holds that version).
  // Sets curDataSize to the item's Size before each attempt.
  Routine Download(UpdateItem item, BundleCallback callback, ExceptionCallback onException);

  // One bundle by the entry of `items` under `packageName`: none (nullptr
  // to the callback) when it is registered already; else a versioned load
  // from `path`, then, silently, from the server's bundle folder, where
  // failures are reported. The loaded bundle is registered.
  Routine LoadAssetBundle(std::string path, std::string packageName, UpdateManifest::ItemMap items,
                          BundleCallback callback, ExceptionCallback onException);

  // Internal: what the routines of one updater share (defined in the .cpp).
  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace vexora
