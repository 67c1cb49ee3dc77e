/*
 * Owns the web request, settings and bundle cache services of one engine and publishes itself
 * through g_current, which Current() and TryCurrent() read. Construction builds the services,
 * hooks polling into the engine's frame start, then sets the pointer. Destruction unhooks polling
 * and clears the pointer before impl_ takes the services down.
 */
#include "vexora/assets/AssetRuntime.h"

#include <cassert>

#include "vexora/assets/BundleCache.h"
#include "vexora/assets/SettingsStore.h"
#include "vexora/assets/WebRequestSystem.h"
#include "vexora/core/Engine.h"

namespace vexora {
namespace {
AssetRuntime* g_current = nullptr;
}

// Members are destroyed in reverse order, so the cache and the settings go before the request
// system.
struct AssetRuntime::Impl {
  Engine& engine;
  WebRequestSystem requests;
  SettingsStore settings;
  BundleCache bundleCache;
  EventToken poll_token = 0;

  explicit Impl(Engine& e)
      : engine(e),
        settings(e.options().persistent_data_path / "settings.db"),
        bundleCache(e.options().persistent_data_path / "BundleCache") {}
};

AssetRuntime::AssetRuntime(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {
  assert(!g_current && "one AssetRuntime at a time");
  impl_->poll_token = engine.frameStarted().Add([] { WebRequestSystem::Poll(); });
  g_current = this;
}

AssetRuntime::~AssetRuntime() {
  impl_->engine.frameStarted().Remove(impl_->poll_token);
  g_current = nullptr;
}

AssetRuntime& AssetRuntime::Current() {
  assert(g_current && "no AssetRuntime exists");
  return *g_current;
}

AssetRuntime* AssetRuntime::TryCurrent() { return g_current; }

SettingsStore& AssetRuntime::settings() { return impl_->settings; }

BundleCache& AssetRuntime::bundleCache() { return impl_->bundleCache; }

}  // namespace vexora
