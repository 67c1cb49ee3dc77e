/*
 * Gets an asset bundle from the bundle cache or over the network and checks its CRC when one was
 * given. SendWebRequest picks the path; after that the getters drive the request by running
 * Settle, which polls the cache read or the transfer and ends in Finish. With a valid hash the
 * body streams into a BundleCache store, which is committed and then loaded from disk; without one
 * it stays in memory. A cached copy that proves unusable is removed and fetched again.
 */
#include "vexora/assets/BundleRequest.h"

#include <cctype>
#include <chrono>
#include <filesystem>
#include <future>
#include <cstdio>
#include <utility>

#include "assets/detail/Crc32.h"
#include "assets/detail/FileCrc.h"
#include "assets/detail/WebRequestAccess.h"
#include "assets/detail/WebRequestHub.h"
#include "vexora/assets/AssetBundle.h"
#include "vexora/assets/AssetRuntime.h"
#include "vexora/assets/BundleCache.h"
#include "vexora/assets/WebRequest.h"
#include "vexora/core/Logger.h"

namespace vexora {
namespace {

// The last path segment of an address, without query or fragment.
std::string LastSegment(std::string_view url) {
  // The query is cut first, as it may hold slashes itself: a/fish?v=1/2 becomes a/fish, which
  // gives fish. An address ending in a slash gives an empty name, which SendWebRequest refuses
  // when the hash is valid.
  std::size_t end = url.find_first_of("?#");
  if (end != std::string_view::npos) url = url.substr(0, end);
  std::size_t slash = url.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

std::string Hex32(std::uint32_t value) {
  // Eight digits and the terminator; %08x pads with zeros, so 0x1f prints as 0000001f.
  char text[9];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

}  // namespace

struct BundleRequest::Impl {
  std::string url;
  // Zero means that no CRC is checked.
  std::uint32_t crc = 0;
  CachedAssetBundle key;
  // True when the key has a valid hash; only then is the cache used.
  bool versioned = false;
  // Copies of the public settings taken when sending, because the fallback from a bad cached copy
  // may start the transfer frames later.
  int timeout = 0;
  int lowSpeedLimit = 1;
  int lowSpeedTime = 30;
  std::int64_t maxBodySize = WebRequest::kDefaultMaxBodySize;

  std::shared_ptr<WebRequest> inner;
  // A cache hit: its file, and the check of its CRC running beside.
  std::optional<std::filesystem::path> cachedFile;
  std::future<std::optional<std::uint32_t>> cachedCrc;
  // The download's temporary file in the cache while it streams.
  std::optional<BundleCache::PendingStore> pending;

  bool sent = false;
  bool done = false;
  Result result = Result::InProgress;
  std::string error;
  long responseCode = 0;
  std::int64_t bytes = 0;
  std::int64_t speed = 0;
  WebRequest::Headers headers;
  std::shared_ptr<AssetBundle> bundle;
  bool fromCache = false;

  ~Impl() {
    inner.reset();  // first: the transfer writes into the temporary file
    if (pending) BundleCache::AbandonStore(*pending);
  }

  std::string Label() const { return key.name.empty() ? url : key.name; }

  // Looked up on each use rather than stored, because the runtime can be gone while a request
  // still lives.
  static BundleCache* Cache() {
    AssetRuntime* runtime = AssetRuntime::TryCurrent();
    return runtime ? &runtime->bundleCache() : nullptr;
  }

  void StartNetwork() {
    if (versioned) {
      // The body streams straight into the cache; nothing grows in memory.
      BundleCache* cache = Cache();
      std::string why = "the bundle cache is gone";
      if (cache) pending = cache->BeginStore(key.name, key.hash, &why);
      if (!pending) {
        Finish(Result::ConnectionError, "bundle request for '" + key.name + "' failed: " + why);
        return;
      }
    }
    inner = WebRequest::Get(url);
    inner->timeout = timeout;
    inner->lowSpeedLimit = lowSpeedLimit;
    inner->lowSpeedTime = lowSpeedTime;
    inner->maxBodySize = maxBodySize;
    if (pending) detail::WebRequestAccess::SendBodyTo(*inner, pending->fd, true);
    inner->SendWebRequest();
  }

  // The figures and headers are copied out before inner is dropped, as the getters read the copies
  // from then on. The transfer goes before its temporary file is abandoned, since it writes to
  // that descriptor. Without inner, the figures keep the values they had.
  void Finish(Result r, std::string text) {
    if (inner) {
      responseCode = inner->responseCode();
      bytes = inner->downloadedBytes();
      speed = inner->averageSpeed();
      headers = inner->GetResponseHeaders();
      inner.reset();
    }
    if (pending) BundleCache::AbandonStore(*pending);
    pending.reset();
    result = r;
    error = std::move(text);
    done = true;
  }

  std::string CrcMismatch(std::uint32_t actual) const {
    return "CRC mismatch for bundle '" + Label() + "': expected " + Hex32(crc) + ", the data has " + Hex32(actual) +
           "; the bundle was not loaded";
  }

  // A cache hit: its CRC is taken off the main thread (started when the
  // request is sent), then the bundle is mapped within the frame's budget.
  void SettleCacheRead() {
    // A zero wait only polls, so a getter does not block while the CRC is being computed.
    if (cachedCrc.valid() && cachedCrc.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    if (!detail::WebRequestHub::LocalWorkAllowed()) return;  // next frame
    std::string why;
    std::shared_ptr<AssetBundle> loaded;
    // With crc 0 no check was started, so actual stays empty and the file goes straight to
    // loading; with a crc, empty means the file could not be read.
    std::optional<std::uint32_t> actual = cachedCrc.valid() ? cachedCrc.get() : std::nullopt;
    if (crc != 0 && !actual) {
      why = "cannot read " + cachedFile->string();
    } else if (crc != 0 && *actual != crc) {
      why = CrcMismatch(*actual);
    } else {
      const auto began = std::chrono::steady_clock::now();
      loaded = AssetBundle::LoadFromFile(*cachedFile, &why);
      detail::WebRequestHub::ChargeLocalWork(std::chrono::steady_clock::now() - began);
    }
    // Cleared on success and failure alike, so that Settle does not enter this path again after
    // the fallback to the network.
    cachedFile.reset();
    if (loaded) {
      bundle = std::move(loaded);
      // Set here because Finish has no transfer to take the size from.
      bytes = bundle->size();
      fromCache = true;
      Finish(Result::Success, {});
      return;
    }
    Logger::Warning("BundleRequest: the cached copy of '" + key.name + "' (" + key.hash.ToString() +
                    ") is unusable, fetching it again: " + why);
    // Removed before the download, so that a failed one does not leave the bad copy for the next
    // request to find.
    if (BundleCache* cache = Cache()) cache->Remove(key.name, key.hash);
    StartNetwork();
  }

  // Moves the request on once its transfer has ended.
  void Settle() {
    if (!sent || done) return;
    if (cachedFile) SettleCacheRead();
    // done is tested again because SettleCacheRead may have finished the request; inner is null
    // while the cached file is still being checked.
    if (done || !inner || !inner->isDone()) return;
    switch (inner->result()) {
      case WebRequest::Result::ConnectionError:
        Finish(Result::ConnectionError, inner->error());
        return;
      case WebRequest::Result::ProtocolError:
        Finish(Result::ProtocolError, inner->error());
        return;
      case WebRequest::Result::InProgress:
      case WebRequest::Result::Success:
        break;
    }
    std::string why;
    if (pending) {
      std::uint32_t actual = detail::WebRequestAccess::BodyCrc(*inner);
      // Checked before the commit, so mismatching data never gets its final name; Finish deletes
      // the temporary file.
      if (crc != 0 && actual != crc) {
        Finish(Result::DataProcessingError, CrcMismatch(actual));
        return;
      }
      // A bundle that cannot be kept fails: the next start would count on it.
      BundleCache* cache = Cache();
      // Taken out of pending so that Finish no longer finds a store to abandon; CommitStore or
      // AbandonStore deals with it from here.
      BundleCache::PendingStore store = std::move(*pending);
      store.synced = detail::WebRequestAccess::BodySynced(*inner);
      pending.reset();
      if (!cache || !cache->CommitStore(store, &why)) {
        // Needed when the cache is gone; after a failed CommitStore it does nothing, as that has
        // already abandoned the store.
        BundleCache::AbandonStore(store);
        Finish(Result::ConnectionError, "bundle request for '" + key.name + "' failed: " + why);
        return;
      }
      // A successful CommitStore clears temp, so the file is then looked up under its final name.
      std::filesystem::path file = store.temp.empty() ? *cache->GetCachedPath(key.name, key.hash) : store.temp;
      bundle = AssetBundle::LoadFromFile(file, &why);
      if (!bundle) {
        cache->Remove(key.name, key.hash);
        Finish(Result::DataProcessingError, "cannot load bundle '" + Label() + "' from " + url + ": " + why);
        return;
      }
      Finish(Result::Success, {});
      return;
    }
    std::vector<std::uint8_t> data = detail::WebRequestAccess::TakeBody(*inner);
    if (crc != 0) {
      if (std::uint32_t actual = detail::Crc32(data); actual != crc) {
        Finish(Result::DataProcessingError, CrcMismatch(actual));
        return;
      }
    }
    // Taken now because data is moved into LoadFromMemory, and stored after Finish, which
    // overwrites bytes with the transfer's own count.
    std::int64_t size = static_cast<std::int64_t>(data.size());
    bundle = AssetBundle::LoadFromMemory(std::move(data), &why);
    if (!bundle) {
      Finish(Result::DataProcessingError, "cannot load bundle '" + Label() + "' from " + url + ": " + why);
      return;
    }
    Finish(Result::Success, {});
    bytes = size;
  }
};

std::shared_ptr<BundleRequest> BundleRequest::Get(std::string url, std::uint32_t crc) {
  return std::shared_ptr<BundleRequest>(new BundleRequest(std::move(url), std::nullopt, crc));
}

std::shared_ptr<BundleRequest> BundleRequest::Get(std::string url, const Hash128& hash, std::uint32_t crc) {
  CachedAssetBundle key{LastSegment(url), hash};
  return std::shared_ptr<BundleRequest>(new BundleRequest(std::move(url), std::move(key), crc));
}

std::shared_ptr<BundleRequest> BundleRequest::Get(std::string url, const CachedAssetBundle& cachedBundle,
                                                  std::uint32_t crc) {
  return std::shared_ptr<BundleRequest>(new BundleRequest(std::move(url), cachedBundle, crc));
}

BundleRequest::BundleRequest(std::string url, std::optional<CachedAssetBundle> key, std::uint32_t crc)
    : impl_(std::make_unique<Impl>()) {
  impl_->url = std::move(url);
  impl_->crc = crc;
  if (key) {
    impl_->key = std::move(*key);
    // A zero hash turns the cache off, though the key's name still labels error messages.
    impl_->versioned = impl_->key.hash.isValid();
  }
}

BundleRequest::~BundleRequest() = default;

void BundleRequest::SendWebRequest() {
  Impl& impl = *impl_;
  if (impl.sent || impl.done) return;
  impl.sent = true;
  impl.timeout = timeout;
  impl.lowSpeedLimit = lowSpeedLimit;
  impl.lowSpeedTime = lowSpeedTime;
  impl.maxBodySize = maxBodySize;
  if (impl.versioned) {
    std::string reason;
    if (!BundleCache::IsSafeName(impl.key.name, &reason)) {
      impl.Finish(Result::ConnectionError, "bundle request for " + impl.url + " refused: \"" + impl.key.name +
                                               "\" is not a safe bundle name (" + reason + ")");
      return;
    }
    BundleCache* cache = Impl::Cache();
    if (!cache || !cache->ready()) {
      impl.Finish(Result::ConnectionError,
                  "bundle request for '" + impl.key.name + "' failed: the bundle cache is not " +
                      (cache ? "ready" : "running (no AssetRuntime)"));
      return;
    }
    // A hit opens no connection: the CRC starts if one was given, and Settle loads the file later.
    if (auto path = cache->GetCachedPath(impl.key.name, impl.key.hash)) {
      if (impl.crc != 0) impl.cachedCrc = detail::FileCrcAsync(*path);
      impl.cachedFile = std::move(*path);
      return;
    }
  }
  impl.StartNetwork();
}

// Also works before sending, and then turns a later SendWebRequest into a no-op. The wait lets the
// CRC reader finish before Abort returns.
void BundleRequest::Abort() {
  if (impl_->done) return;
  impl_->sent = true;
  impl_->cachedFile.reset();
  if (impl_->cachedCrc.valid()) impl_->cachedCrc.wait();
  impl_->cachedCrc = {};
  if (impl_->inner) impl_->inner->Abort();
  impl_->Finish(Result::ConnectionError, "Request aborted");
}

// Polling this moves the request on. The method is const, but constness does not extend through
// impl_, so Settle can change the state.
bool BundleRequest::isDone() const {
  impl_->Settle();
  return impl_->done;
}

BundleRequest::Result BundleRequest::result() const {
  impl_->Settle();
  return impl_->result;
}

const std::string& BundleRequest::error() const {
  impl_->Settle();
  return impl_->error;
}

long BundleRequest::responseCode() const {
  impl_->Settle();
  // Live from the transfer while it exists, then from the copy Finish made; a cache hit leaves 0.
  return impl_->inner ? impl_->inner->responseCode() : impl_->responseCode;
}

std::int64_t BundleRequest::downloadedBytes() const {
  impl_->Settle();
  return impl_->inner ? impl_->inner->downloadedBytes() : impl_->bytes;
}

std::optional<std::string> BundleRequest::GetResponseHeader(std::string_view name) const {
  impl_->Settle();
  if (impl_->inner) return impl_->inner->GetResponseHeader(name);
  for (const auto& [key, value] : impl_->headers) {
    if (key.size() != name.size()) continue;
    // Names match without regard to case, and the first match wins. The cast to unsigned char is
    // needed because tolower is undefined for negative values other than EOF.
    bool same = true;
    for (std::size_t i = 0; i < key.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(key[i])) == std::tolower(static_cast<unsigned char>(name[i]));
    if (same) return value;
  }
  return std::nullopt;
}

std::shared_ptr<AssetBundle> BundleRequest::assetBundle() const {
  impl_->Settle();
  return impl_->bundle;
}

std::int64_t BundleRequest::averageSpeed() const {
  impl_->Settle();
  // Stays 0 until Finish copies the transfer's figure.
  return impl_->speed;
}

bool BundleRequest::servedFromCache() const {
  impl_->Settle();
  // Turns true only once the cached file has loaded; a fallback to the network leaves it false.
  return impl_->fromCache;
}

const std::string& BundleRequest::url() const { return impl_->url; }
const CachedAssetBundle& BundleRequest::cacheKey() const { return impl_->key; }

}  // namespace vexora
