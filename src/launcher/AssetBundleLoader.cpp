#include "vexora/launcher/AssetBundleLoader.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

#include "vexora/assets/AssetBundle.h"
#include "vexora/assets/AssetRuntime.h"
#include "vexora/assets/BundleCache.h"
#include "vexora/assets/BundleRequest.h"
#include "vexora/assets/WebRequest.h"
#include "vexora/core/Time.h"
#include "launcher/detail/BundleAddress.h"
#include "launcher/detail/BundlePrefetch.h"
#include "vexora/launcher/AssetBundleUpdate.h"

namespace vexora {
namespace {

using detail::BundleBodyLimit;
using detail::BundlePrefetch;

std::string Join(std::string_view url, std::string_view name) { return detail::JoinBundleAddress(url, name); }

// The last path segment without its extension: ".../AssetBundles" gives
// "AssetBundles", ".../a/b.txt" gives "b".
std::string FileNameWithoutExtension(std::string_view url) {
  std::size_t slash = url.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? url : url.substr(slash + 1);
  std::size_t dot = name.find_last_of('.');
  return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

BundleCache* ReadyCache() {
  AssetRuntime* runtime = AssetRuntime::TryCurrent();
  if (!runtime) return nullptr;
  BundleCache& cache = runtime->bundleCache();
  return cache.ready() ? &cache : nullptr;
}

bool Failed(const BundleRequest& request) {
  BundleRequest::Result r = request.result();
  return r != BundleRequest::Result::Success && r != BundleRequest::Result::InProgress;
}

// Callers take an empty error text for success, so a failure must never
// carry one.
std::string ErrorText(const std::string& error, const std::string& url) {
  return error.empty() ? "request for " + url + " failed" : error;
}

std::string ErrorOf(const BundleRequest& request) { return ErrorText(request.error(), request.url()); }

void Report(const AssetBundleLoader::BundleCallback& callback, const std::string& error,
            std::shared_ptr<AssetBundle> bundle) {
  if (callback) callback(error, std::move(bundle));
}

// Counts the bytes received since the last measurement; the speed needs a
// frame of positive length (an uncapped loop on a coarse clock can give 0).
void Measure(std::int64_t bytes, double elapsed) {
  std::int64_t& size = AssetBundleUpdate::downloadSize;
  if (bytes == size) return;
  if (elapsed > 0) {
    double rate = static_cast<double>(bytes - size) / elapsed;
    if (std::isfinite(rate) && std::fabs(rate) < 9.0e18)
      AssetBundleUpdate::downloadSpeed = static_cast<std::int64_t>(rate);
  }
  size = bytes;
}

Routine WaitForCache() {
  while (!ReadyCache()) co_await NextFrame{};
}

// The plain and cached-record forms: no speed counters.
Routine LoadUnversioned(std::string url, std::optional<CachedAssetBundle> key, std::uint32_t crc,
                        AssetBundleLoader::BundleCallback callback) {
  co_await WaitForCache();
  std::shared_ptr<BundleRequest> request = key ? BundleRequest::Get(std::move(url), *key, crc)
                                               : BundleRequest::Get(std::move(url), crc);
  request->maxBodySize = BundleBodyLimit(0);
  request->SendWebRequest();
  while (!request->isDone()) co_await NextFrame{};
  if (Failed(*request)) {
    std::string error = ErrorOf(*request);
    request.reset();
    Report(callback, error, nullptr);
    co_return;
  }
  std::shared_ptr<AssetBundle> bundle = request->assetBundle();
  request.reset();
  Report(callback, std::string(), std::move(bundle));
}

Routine LoadVersioned(std::string url, std::string name, Hash128 hash, std::uint32_t crc,
                      AssetBundleLoader::BundleCallback callback, std::int64_t size) {
  co_await WaitForCache();
  // A transfer started ahead for this very bundle is taken over; its bytes
  // are the same as a new request would fetch.
  std::shared_ptr<BundleRequest> request = BundlePrefetch::Take(name, hash);
  if (!request) {
    // The name is the cache key exactly as given (the request checks that
    // it is a safe file name), not whatever the joined address ends in.
    request = BundleRequest::Get(Join(url, name), CachedAssetBundle{name, hash}, crc);
    request->maxBodySize = BundleBodyLimit(size);
  }

  // A cache read is no transfer: its bytes must not show as download speed.
  auto cachedNow = [&] {
    BundleCache* cache = ReadyCache();
    return hash.isValid() && BundleCache::IsSafeName(name) && cache && cache->IsCached(name, hash);
  };
  bool fromCache = !request->downloadedBytes() && !request->isDone() && cachedNow();
  bool measured = false;

  AssetBundleUpdate::downloadSize = 0;
  request->SendWebRequest();
  while (!request->isDone()) {
    double before = Time::realtimeSinceStartupAsDouble();
    co_await NextFrame{};
    BundlePrefetch::Pump();
    if (Failed(*request)) {
      std::string error = ErrorOf(*request);
      request.reset();
      Report(callback, error, nullptr);
      co_return;
    }
    // An unusable cached copy is dropped and fetched from the address. The
    // request may settle during these calls (its check runs beside), so
    // whether it was served from the cache is asked last.
    if (fromCache) {
      const bool stillCached = cachedNow() && request->downloadedBytes() == 0;
      fromCache = stillCached || request->servedFromCache();
    }
    if (!fromCache) {
      std::int64_t had = AssetBundleUpdate::downloadSize;
      Measure(request->downloadedBytes(), Time::realtimeSinceStartupAsDouble() - before);
      measured = measured || AssetBundleUpdate::downloadSize != had;
    }
  }
  if (Failed(*request)) {
    std::string error = ErrorOf(*request);
    request.reset();
    Report(callback, error, nullptr);
    co_return;
  }
  if (std::int64_t bytes = request->downloadedBytes(); bytes != AssetBundleUpdate::downloadSize)
    AssetBundleUpdate::downloadSize = bytes;
  // A transfer that ended between two looks (or before this step began)
  // shows its own average rate rather than a stale one.
  if (!measured && !request->servedFromCache() && request->averageSpeed() > 0)
    AssetBundleUpdate::downloadSpeed = request->averageSpeed();
  if (BundleCache* cache = ReadyCache(); cache && BundleCache::IsSafeName(name))
    cache->ClearOtherCachedVersions(name, hash);
  std::shared_ptr<AssetBundle> bundle = request->assetBundle();
  request.reset();
  Report(callback, std::string(), std::move(bundle));
}

// Sends the request and waits until it is done; the caller reads it.
Routine Fetch(std::shared_ptr<WebRequest> request) {
  request->SendWebRequest();
  while (!request->isDone()) co_await NextFrame{};
}

std::int64_t ParseLength(std::optional<std::string> header) {
  if (!header) return 0;
  std::string_view text = *header;
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return 0;
  return value;
}

Routine LoadSize(std::string url, AssetBundleLoader::SizeCallback callback) {
  std::shared_ptr<WebRequest> request = WebRequest::Head(url);
  co_await Fetch(request);
  if (request->result() != WebRequest::Result::Success) {
    std::string error = ErrorText(request->error(), url);
    request.reset();
    if (callback) callback(error, -1);
    co_return;
  }
  std::int64_t size = ParseLength(request->GetResponseHeader("CONTENT-LENGTH"));
  request.reset();
  if (callback) callback(std::string(), size);
}

// The text and byte steps: only the callback of the one asked for is set.
Routine LoadBody(std::string url, std::int64_t maxBytes, AssetBundleLoader::TextCallback onText,
                 AssetBundleLoader::BytesCallback onBytes) {
  std::shared_ptr<WebRequest> request = WebRequest::Get(url);
  if (maxBytes > 0) request->maxBodySize = maxBytes;
  co_await Fetch(request);
  if (request->result() != WebRequest::Result::Success) {
    std::string error = ErrorText(request->error(), url);
    request.reset();
    if (onText) onText(error, std::nullopt);
    if (onBytes) onBytes(error, std::nullopt);
    co_return;
  }
  if (onText) {
    std::string text = request->text();
    request.reset();
    onText(std::nullopt, std::move(text));
  } else if (onBytes) {
    std::vector<std::uint8_t> bytes = request->data();
    request.reset();
    onBytes(std::nullopt, std::move(bytes));
  }
}

Routine LoadManifestBundle(std::string url, AssetBundleLoader::BundleCallback callback) {
  std::string name = FileNameWithoutExtension(url);
  co_await AssetBundleLoader::LoadAssetBundle(std::move(url), std::move(name), 0u, std::move(callback));
}

}  // namespace

std::int64_t AssetBundleLoader::maxBundleSize = WebRequest::kDefaultMaxBodySize;

Routine AssetBundleLoader::LoadAssetBundle(std::string url, std::string assetBundleName, Hash128 hash128,
                                           std::uint32_t CRC, BundleCallback callback, std::int64_t size) {
  return LoadVersioned(std::move(url), std::move(assetBundleName), hash128, CRC, std::move(callback), size);
}

Routine AssetBundleLoader::LoadAssetBundle(std::string url, std::string assetBundleName, std::uint32_t CRC,
                                           BundleCallback callback) {
  return LoadUnversioned(Join(url, assetBundleName), std::nullopt, CRC, std::move(callback));
}

Routine AssetBundleLoader::LoadAssetBundle(std::string url, CachedAssetBundle cachedAssetBundle, std::uint32_t CRC,
                                           BundleCallback callback) {
  return LoadUnversioned(std::move(url), std::move(cachedAssetBundle), CRC, std::move(callback));
}

Routine AssetBundleLoader::LoadAssetBundleSize(std::string url, SizeCallback callback) {
  return LoadSize(std::move(url), std::move(callback));
}

Routine AssetBundleLoader::LoadAssetBundleManifest(std::string url, BundleCallback callback) {
  return LoadManifestBundle(std::move(url), std::move(callback));
}

Routine AssetBundleLoader::LoadTextAsset(std::string url, TextCallback callback, std::int64_t maxBytes) {
  return LoadBody(std::move(url), maxBytes, std::move(callback), nullptr);
}

Routine AssetBundleLoader::LoadByteAsset(std::string url, BytesCallback callback, std::int64_t maxBytes) {
  return LoadBody(std::move(url), maxBytes, nullptr, std::move(callback));
}

void AssetBundleLoader::Prefetch(std::string url, std::vector<PrefetchItem> items) {
  BundlePrefetch::Plan(std::move(url), std::move(items));
}

void AssetBundleLoader::CancelPrefetch() { BundlePrefetch::Clear(); }

}  // namespace vexora
