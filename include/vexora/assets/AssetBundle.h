#pragma once
// A bundle: a ZIP archive of assets read from memory, with an index entry
// ("index.json") that lists each asset's path, name, type and sub-assets
// in the bundle's own order. Asset entries are named by lower-case path
// ("prefab_p/ui/login"); see AssetBundleBuilder for the writing side.
//
// Lookups: a name matches an asset's path without regard to ASCII letter
// case; a name that does not start with the bundle's name and "/" is also
// tried with that prefix, so "Update.dll" finds "scripts_p/update.dll" in
// "scripts_p". A missing asset, or one of another type, reads as absent
// without a log line. An asset whose data cannot be decoded (a bad PNG) is
// logged at error level and reads as absent.
//
// Ownership: bundles are shared (std::shared_ptr): the registry, requests
// and callers may all hold one. Assets are decoded on first use and owned
// by the bundle; callers get plain pointers and keep Ref<T> beyond the call.
// The same path gives the same object each time. Unload(true) destroys
// every asset taken from the bundle (their Refs read absent); Unload(false)
// and dropping the last pointer without unloading keep those assets alive
// for the rest of the process. After Unload every lookup reads absent.
//
// Main thread only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vexora/assets/AssetType.h"

namespace vexora {

class AssetBundle {
 public:
  static constexpr std::string_view kIndexEntry = "index.json";

  // Absent on anything that is not a well-formed bundle (not a ZIP archive,
  // no index, a bad index, an index naming an entry that is missing, an
  // entry that states more bytes than the bundle could hold), with the
  // reason in *error when given. Nothing is logged.
  static std::shared_ptr<AssetBundle> LoadFromMemory(std::vector<std::uint8_t> bytes, std::string* error = nullptr);
  // Maps the file rather than copying it onto the heap. The file must not be
  // changed in place while the bundle lives (replacing it by a rename, as
  // the bundle cache does, is fine).
  static std::shared_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& path, std::string* error = nullptr);

  // CRC-32 (ISO-HDLC, the one of ZIP and PNG) of the bytes.
  static std::uint32_t ComputeCrc(std::span<const std::uint8_t> bytes);

  ~AssetBundle();
  AssetBundle(const AssetBundle&) = delete;
  AssetBundle& operator=(const AssetBundle&) = delete;

  // As the build named it (the index's bundle name).
  const std::string& name() const;
  // CRC-32 and size of the whole file the bundle was read from. The CRC is
  // computed on first use (0 when first asked after Unload).
  std::uint32_t crc() const;
  std::int64_t size() const;
  bool isLoaded() const;

  std::vector<std::string> GetAllAssetNames() const;
  bool Contains(std::string_view name) const;

  // The asset, or the first of its sub-assets, of the type.
  Object* LoadAsset(std::string_view name, const AssetType& type = AssetType::Any());
  template <class T>
  T* LoadAsset(std::string_view name) {
    return static_cast<T*>(LoadAsset(name, AssetType::Of<T>()));
  }

  // The asset and then its sub-assets, those of the type only.
  std::vector<Object*> LoadAssetWithSubAssets(std::string_view name, const AssetType& type = AssetType::Any());
  template <class T>
  std::vector<T*> LoadAssetWithSubAssets(std::string_view name) {
    return Cast<T>(LoadAssetWithSubAssets(name, AssetType::Of<T>()));
  }

  // Every asset and sub-asset of the type, in the bundle's order.
  std::vector<Object*> LoadAllAssets(const AssetType& type = AssetType::Any());
  template <class T>
  std::vector<T*> LoadAllAssets() {
    return Cast<T>(LoadAllAssets(AssetType::Of<T>()));
  }

  void Unload(bool unloadAllLoadedObjects);

 private:
  struct Impl;
  explicit AssetBundle(std::unique_ptr<Impl> impl);
  static std::shared_ptr<AssetBundle> Finish(std::unique_ptr<Impl> impl, std::string* error);

  template <class T>
  static std::vector<T*> Cast(const std::vector<Object*>& objects) {
    std::vector<T*> out;
    out.reserve(objects.size());
    for (Object* o : objects) out.push_back(static_cast<T*>(o));
    return out;
  }

  std::unique_ptr<Impl> impl_;
};

}  // namespace vexora
