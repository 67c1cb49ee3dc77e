#pragma once
// The process-wide registry of loaded bundles, and the loader of game
// resources by path.
//
// A resource path is a bundle name, "/", and the rest ("prefab_p/Canvas");
// "\" counts as "/". Its first segment, in lower case, names the registered
// bundle; inside the bundle the asset is looked up by the whole path in
// lower case, bundle name included. A path is only ever a lookup key: it is
// never used as a file path. Letter case is ASCII case: other bytes (the
// UTF-8 of Chinese names) are left alone.
//
// Log lines (engine log):
//   info   "cached assetBundle -> " + name        each registration
//   error  name + " Package Not Found(" + path + ")"  a path whose bundle is
//                                                      not registered
//   error  "Load " + path + " Failed"              Load found no bundle
// A missing asset inside a found bundle gives none without a line.
//
// Results: "none" is nullptr for one asset and std::nullopt for a list; a
// found bundle without matching assets gives an empty list. Assets stay
// owned by their bundle (see AssetBundle): keep a Ref<T> beyond the call.
//
// Ownership: the registry shares its bundles (std::shared_ptr) and keeps
// them for the life of the process unless they are removed; it is never
// torn down, so bundles still registered at exit are not unloaded. The
// registry starts empty. Main thread only; no locking.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vexora/assets/AssetType.h"

namespace vexora {

class AssetBundle;

class HUResources {
 public:
  // The suffix that every bundle name carries.
  static inline const std::string PackageSuffix = "_p";

  // The packaged bundles folder: the current engine's packaged data folder
  // joined with "AssetBundles". Read from the engine on each call.
  static std::string AssetBundleFolder();

  // Registration. Throws std::invalid_argument naming "assetBundle" for an
  // absent bundle. Logs the name and stores the bundle under its own name,
  // replacing (without unloading) a bundle registered under that name; a
  // replaced entry keeps its place in the order.
  static void AddAssetBundle(std::shared_ptr<AssetBundle> assetBundle);
  // Adds each bundle in order, as AddAssetBundle does (an absent one throws
  // there, after the ones before it were added).
  static void AddRangeAssetBundle(const std::vector<std::shared_ptr<AssetBundle>>& assetBundles);
  // Every registered bundle, in registration order.
  static std::vector<std::shared_ptr<AssetBundle>> Backup();
  // Takes the bundle registered under exactly `name` out and unloads it;
  // isUnload also destroys every asset taken from it. An unknown name does
  // nothing.
  static void RemoveAssetBundle(std::string_view name, bool isUnload);
  static void RemoveAllAssetBundle(bool isUnload);
  static bool Contains(std::string_view name);

  // Paths. The first segment (after "\" became "/") in lower case; a path
  // without "/" is the whole path in lower case.
  static std::string GetPackageName(std::string_view path);
  // The registered bundle that the path names; nullptr for an empty bundle
  // name (no line) or an unregistered one (the " Package Not Found(" line).
  static std::shared_ptr<AssetBundle> ParsePath(std::string_view path);

  // One asset of the type, looked up by `path` in lower case.
  static Object* Load(std::string_view path, const AssetType& type = AssetType::Any());
  template <class T>
  static T* Load(std::string_view path) {
    return static_cast<T*>(Load(path, AssetType::Of<T>()));
  }

  // Every asset whose lower-case name is longer than the lower-case path
  // and contains it anywhere, in the bundle's order, each loaded through
  // Load with its own name. So a folder's path gives the assets below it;
  // the asset named exactly by the path is left out.
  static std::optional<std::vector<Object*>> LoadAll(std::string_view path, const AssetType& type = AssetType::Any());
  template <class T>
  static std::optional<std::vector<T*>> LoadAll(std::string_view path) {
    return Cast<T>(LoadAll(path, AssetType::Of<T>()));
  }

  // The asset and its sub-assets of the type (the sprites of a texture),
  // looked up by `path` as given.
  static std::optional<std::vector<Object*>> LoadAssetWithSubAssets(std::string_view path,
                                                                    const AssetType& type = AssetType::Any());
  template <class T>
  static std::optional<std::vector<T*>> LoadAssetWithSubAssets(std::string_view path) {
    return Cast<T>(LoadAssetWithSubAssets(path, AssetType::Of<T>()));
  }

  // Every asset of the type in the bundle registered under exactly
  // `assetBundleName` (no lower-casing, no line when it is not).
  static std::optional<std::vector<Object*>> LoadAllAssets(std::string_view assetBundleName,
                                                           const AssetType& type = AssetType::Any());
  template <class T>
  static std::optional<std::vector<T*>> LoadAllAssets(std::string_view assetBundleName) {
    return Cast<T>(LoadAllAssets(assetBundleName, AssetType::Of<T>()));
  }

 private:
  template <class T>
  static std::optional<std::vector<T*>> Cast(const std::optional<std::vector<Object*>>& objects) {
    if (!objects) return std::nullopt;
    std::vector<T*> out;
    out.reserve(objects->size());
    for (Object* o : *objects) out.push_back(static_cast<T*>(o));
    return out;
  }
};

}  // namespace vexora
