#pragma once
// The dependency manifest of one bundle build folder. The build stores it
// in the folder's manifest bundle (named after the folder, e.g.
// "AssetBundles") as the asset kAssetName.
//
// For each bundle it holds its hash, its direct dependencies (sorted by
// name) and all its dependencies, indirect ones included. The full list is
// in load order: every bundle comes after the bundles it depends on, and
// the order is otherwise fixed by the direct lists (depth first), so it is
// the same on every run.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vexora/assets/Hash128.h"
#include "vexora/core/Object.h"

namespace vexora {

class AssetBundleManifest : public Object {
 public:
  static constexpr std::string_view kAssetTypeName = "AssetBundleManifest";
  static constexpr std::string_view kAssetName = "AssetBundleManifest";

  struct BundleInfo {
    std::string name;
    Hash128 hash;
    std::vector<std::string> dependencies;  // direct ones
  };

  // Sorts the bundles and direct lists by name and works out the full
  // lists. Absent, with the reason in *error, when a name repeats, a
  // dependency names no bundle of the list, or the dependencies form a
  // cycle (the reason shows it as "a -> b -> a").
  static std::unique_ptr<AssetBundleManifest> Create(std::vector<BundleInfo> bundles, std::string* error = nullptr);
  // Reads the stored form; absent with the reason in *error on bad text.
  static std::unique_ptr<AssetBundleManifest> FromJson(std::string_view json, std::string* error = nullptr);
  // Compact JSON: {"bundles":[{"name","hash","dependencies","allDependencies"}]}.
  std::string ToJson() const;

  // Every bundle of the build, sorted by name.
  std::vector<std::string> GetAllAssetBundles() const;
  // Empty for a bundle without dependencies and for an unknown name.
  std::vector<std::string> GetAllDependencies(std::string_view bundleName) const;
  std::vector<std::string> GetDirectDependencies(std::string_view bundleName) const;
  // The zero hash for an unknown name.
  Hash128 GetAssetBundleHash(std::string_view bundleName) const;

 private:
  struct Entry {
    std::string name;
    Hash128 hash;
    std::vector<std::string> direct;
    std::vector<std::string> all;
  };
  explicit AssetBundleManifest(std::vector<Entry> entries);
  const Entry* Find(std::string_view name) const;

  std::vector<Entry> entries_;  // sorted by name
};

}  // namespace vexora
