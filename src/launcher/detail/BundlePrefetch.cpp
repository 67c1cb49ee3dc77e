/*
 * Keeps a single plan in a function-local static. Items wait in planned, move to started when Pump
 * sends their request, and leave through Take. Plan and Take both end with Pump, so each bundle
 * taken can make room for the next. Take and Pump reach the plan through Current, which first
 * drops it if the runtime has changed.
 */
#include "launcher/detail/BundlePrefetch.h"

#include <algorithm>
#include <utility>

#include "launcher/detail/BundleAddress.h"
#include "vexora/assets/AssetRuntime.h"
#include "vexora/assets/BundleCache.h"
#include "vexora/assets/BundleRequest.h"

namespace vexora::detail {
namespace {

struct Started {
  AssetBundleLoader::PrefetchItem item;
  std::shared_ptr<BundleRequest> request;
};

struct Prefetch {
  AssetRuntime* runtime = nullptr;  // whose cache and requests these are
  std::string url;
  std::deque<AssetBundleLoader::PrefetchItem> planned;
  std::vector<Started> started;
};

Prefetch& The() {
  static Prefetch prefetch;
  return prefetch;
}

// The hash must match too, so a request for another version of the same bundle is not handed over.
bool Same(const AssetBundleLoader::PrefetchItem& item, std::string_view name, const Hash128& hash) {
  return item.name == name && item.hash == hash;
}

}  // namespace

void BundlePrefetch::Plan(std::string url, std::vector<AssetBundleLoader::PrefetchItem> items) {
  Clear();
  Prefetch& p = The();
  p.runtime = AssetRuntime::TryCurrent();
  p.url = std::move(url);
  // Items filtered out here are not requested ahead; Take returns nullptr for them.
  for (auto& item : items)
    if (item.hash.isValid() && BundleCache::IsSafeName(item.name)) p.planned.push_back(std::move(item));
  Pump();
}

void BundlePrefetch::Clear() {
  Prefetch& p = The();
  p.planned.clear();
  p.started.clear();
  p.runtime = nullptr;
}

namespace {

// A plan made under another runtime is void.
Prefetch& Current() {
  // Clear also nulls the runtime, so a void plan is dropped once and not on each later call.
  Prefetch& p = The();
  if (p.runtime && p.runtime != AssetRuntime::TryCurrent()) BundlePrefetch::Clear();
  return p;
}

}  // namespace

std::shared_ptr<BundleRequest> BundlePrefetch::Take(std::string_view name, const Hash128& hash) {
  Prefetch& p = Current();
  std::shared_ptr<BundleRequest> taken;
  auto it = std::find_if(p.started.begin(), p.started.end(), [&](const Started& s) { return Same(s.item, name, hash); });
  if (it != p.started.end()) {
    taken = std::move(it->request);
    p.started.erase(it);
  }
  // The caller now handles this bundle itself; left in planned, it would be requested a second
  // time by the Pump below.
  std::erase_if(p.planned, [&](const auto& item) { return Same(item, name, hash); });
  Pump();
  return taken;
}

void BundlePrefetch::Pump() {
  Prefetch& p = Current();
  AssetRuntime* runtime = AssetRuntime::TryCurrent();
  // The plan is kept when the cache is not ready, so a later Pump can still start it.
  if (!runtime || !runtime->bundleCache().ready()) return;
  std::int64_t ahead = 0;
  for (const Started& s : p.started) ahead += std::max<std::int64_t>(s.item.size, 0);
  while (!p.planned.empty() && p.started.size() < kMaxAhead) {
    AssetBundleLoader::PrefetchItem& next = p.planned.front();
    const std::int64_t size = std::max<std::int64_t>(next.size, 0);
    // With 90 MiB started, a 10 MiB bundle waits, since 100 exceeds 96; with nothing started, even
    // a 200 MiB one goes. Stopping here rather than skipping ahead keeps the planned order.
    if (!p.started.empty() && ahead + size > kMaxAheadBytes) break;
    auto request = BundleRequest::Get(JoinBundleAddress(p.url, next.name), CachedAssetBundle{next.name, next.hash},
                                      next.crc);
    request->maxBodySize = BundleBodyLimit(next.size);
    request->SendWebRequest();
    ahead += size;
    // Moved only after the name, hash, crc and size have been read. next refers to the front
    // element, so the pop must come last.
    p.started.push_back({std::move(next), std::move(request)});
    p.planned.pop_front();
  }
}

}  // namespace vexora::detail
