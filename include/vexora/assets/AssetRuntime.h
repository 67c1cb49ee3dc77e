#pragma once
// The asset-side services of one engine: web requests polled once per frame
// (on the engine's frameStarted event), the settings store in the writable
// data folder ("settings.db"), and the bundle cache in the writable data
// folder ("BundleCache", see BundleCache). Make one beside the
// Engine, after it, and destroy it before the Engine; one at a time.

#include <memory>

namespace vexora {

class BundleCache;
class Engine;
class SettingsStore;

class AssetRuntime {
 public:
  explicit AssetRuntime(Engine& engine);
  ~AssetRuntime();
  AssetRuntime(const AssetRuntime&) = delete;
  AssetRuntime& operator=(const AssetRuntime&) = delete;

  static AssetRuntime& Current();  // asserts that one exists
  static AssetRuntime* TryCurrent();

  SettingsStore& settings();
  // Versioned bundle requests use this cache.
  BundleCache& bundleCache();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vexora
