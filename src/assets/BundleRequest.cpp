#include "vexora/assets/BundleRequest.h"

#include <cctype>
#include <cstdio>
#include <utility>

#include "assets/detail/Crc32.h"
#include "vexora/assets/AssetBundle.h"
#include "vexora/assets/AssetRuntime.h"
#include "vexora/assets/BundleCache.h"
#include "vexora/assets/WebRequest.h"
#include "vexora/core/Logger.h"

namespace vexora {
namespace {

// The last path segment of an address, without query or fragment.
std::string LastSegment(std::string_view url) {
  std::size_t end = url.find_first_of("?#");
  if (end != std::string_view::npos) url = url.substr(0, end);
  std::size_t slash = url.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

std::string Hex32(std::uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

}  // namespace

struct BundleRequest::Impl {
  std::string url;
  std::uint32_t crc = 0;
  CachedAssetBundle key;
  bool versioned = false;
  int timeout = 0;
  int lowSpeedLimit = 1;
  int lowSpeedTime = 30;

  std::shared_ptr<WebRequest> inner;
  bool innerReadsCache = false;

  bool sent = false;
  bool done = false;
  Result result = Result::InProgress;
  std::string error;
  long responseCode = 0;
  std::int64_t bytes = 0;
  WebRequest::Headers headers;
  std::shared_ptr<AssetBundle> bundle;
  bool fromCache = false;

  std::string Label() const { return key.name.empty() ? url : key.name; }

  static BundleCache* Cache() {
    AssetRuntime* runtime = AssetRuntime::TryCurrent();
    return runtime ? &runtime->bundleCache() : nullptr;
  }

  void StartInner(const std::string& address, bool readsCache) {
    inner = WebRequest::Get(address);
    inner->timeout = timeout;
    inner->lowSpeedLimit = lowSpeedLimit;
    inner->lowSpeedTime = lowSpeedTime;
    innerReadsCache = readsCache;
    inner->SendWebRequest();
  }

  void Finish(Result r, std::string text) {
    if (inner) {
      responseCode = inner->responseCode();
      bytes = inner->downloadedBytes();
      headers = inner->GetResponseHeaders();
      inner.reset();
    }
    result = r;
    error = std::move(text);
    done = true;
  }

  // The bundle in the data, or nullptr with the reason.
  std::shared_ptr<AssetBundle> Load(const std::vector<std::uint8_t>& data, std::string* why) const {
    if (crc != 0) {
      std::uint32_t actual = detail::Crc32(data);
      if (actual != crc) {
        *why = "CRC mismatch for bundle '" + Label() + "': expected " + Hex32(crc) + ", the data has " + Hex32(actual) +
               "; the bundle was not loaded";
        return nullptr;
      }
    }
    std::string reason;
    auto loaded = AssetBundle::LoadFromMemory(data, &reason);
    if (!loaded) *why = "cannot load bundle '" + Label() + "' from " + url + ": " + reason;
    return loaded;
  }

  // Moves the request on once its current transfer has ended.
  void Settle() {
    while (sent && !done && inner && inner->isDone()) {
      if (innerReadsCache) {
        std::string why;
        std::shared_ptr<AssetBundle> loaded;
        if (inner->result() == WebRequest::Result::Success) {
          loaded = Load(inner->data(), &why);
        } else {
          why = inner->error();
        }
        if (loaded) {
          bundle = std::move(loaded);
          fromCache = true;
          Finish(Result::Success, {});
          return;
        }
        Logger::Warning("BundleRequest: the cached copy of '" + key.name + "' (" + key.hash.ToString() +
                        ") is unusable, fetching it again: " + why);
        if (BundleCache* cache = Cache()) cache->Remove(key.name, key.hash);
        StartInner(url, false);
        continue;
      }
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
      bundle = Load(inner->data(), &why);
      if (!bundle) {
        Finish(Result::DataProcessingError, std::move(why));
        return;
      }
      if (versioned) {
        // A bundle that loaded is usable even when it cannot be kept.
        BundleCache* cache = Cache();
        if (cache && cache->ready()) cache->Store(key.name, key.hash, inner->data());
      }
      Finish(Result::Success, {});
    }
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
    if (auto path = cache->GetCachedPath(impl.key.name, impl.key.hash)) {
      impl.StartInner(path->string(), true);
      impl.Settle();
      return;
    }
  }
  impl.StartInner(impl.url, false);
  impl.Settle();
}

void BundleRequest::Abort() {
  if (impl_->done) return;
  impl_->sent = true;
  if (impl_->inner) impl_->inner->Abort();
  impl_->Finish(Result::ConnectionError, "Request aborted");
}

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

bool BundleRequest::servedFromCache() const {
  impl_->Settle();
  return impl_->fromCache;
}

const std::string& BundleRequest::url() const { return impl_->url; }
const CachedAssetBundle& BundleRequest::cacheKey() const { return impl_->key; }

}  // namespace vexora
