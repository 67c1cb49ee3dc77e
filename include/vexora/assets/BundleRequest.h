#pragma once
// A request that fetches a bundle and loads it: a WebRequest (HTTP, file
// URL or local path, polled by WebRequestSystem) whose body is read as an
// AssetBundle.
//
// Three forms:
//   Get(url, crc)               no cache: always fetched from url.
//   Get(url, hash, crc)         versioned: the bundle's name is the last
//                               path segment of url (query and fragment
//                               dropped).
//   Get(url, {name, hash}, crc) versioned, with the cache key given.
// A versioned request is served from the bundle cache (of the current
// AssetRuntime), mapping the cached file with no transfer, when the cache
// holds that name with that hash (within the frame's local time budget,
// shared with local file reads: a cache hit may wait for the next frame);
// otherwise it is fetched from url, its body streamed into the cache's
// temporary file, and stored under name and hash once it checks out; a
// store that fails fails the request (ConnectionError naming the reason).
// A cached copy that fails the checks below is dropped from the cache and
// the bundle is fetched from url instead. The zero hash asks for no caching.
// Bundles are read from the mapped cache file, not kept on the heap.
//
// A body longer than maxBodySize (or announced longer) fails the request at
// once as a ConnectionError saying so.
//
// A crc other than 0 is the expected CRC-32 of the bundle file. Data that
// does not match it, or that is not a bundle, fails the request with
// DataProcessingError and an error text naming the bundle; no bundle is
// loaded and nothing is cached. A crc of 0 skips the check.
//
// Results: Success with assetBundle() set; ConnectionError (the transfer
// failed, or the request could not be made: no WebRequestSystem, an unsafe
// bundle name, no ready bundle cache for a versioned request);
// ProtocolError (an HTTP status >= 400); DataProcessingError (see above).
// error() is empty only on success.
//
// The work after the transfer (checks, loading, storing in the cache) runs
// when the request is next queried after WebRequestSystem::Poll() finished
// the transfer, so isDone() turns true in a query, never behind the
// caller's back.
//
// Ownership: the factories return a std::shared_ptr, and the loaded bundle
// is shared with whoever takes it (assetBundle()); releasing the request
// does not unload the bundle. Dropping the request while in flight cancels
// it. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "vexora/assets/CachedAssetBundle.h"
#include "vexora/assets/Hash128.h"

namespace vexora {

class AssetBundle;

class BundleRequest {
 public:
  enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

  static std::shared_ptr<BundleRequest> Get(std::string url, std::uint32_t crc = 0);
  static std::shared_ptr<BundleRequest> Get(std::string url, const Hash128& hash, std::uint32_t crc);
  static std::shared_ptr<BundleRequest> Get(std::string url, const CachedAssetBundle& cachedBundle, std::uint32_t crc);

  ~BundleRequest();
  BundleRequest(const BundleRequest&) = delete;
  BundleRequest& operator=(const BundleRequest&) = delete;

  // Time-out and stall limits of the transfer, as for WebRequest.
  int timeout = 0;
  int lowSpeedLimit = 1;
  int lowSpeedTime = 30;
  // The longest body accepted (a bundle's known size, or a cap); 0 = none.
  std::int64_t maxBodySize = std::int64_t{1} << 30;

  // Starts the request once; later calls do nothing.
  void SendWebRequest();
  // Ends the request as a ConnectionError ("Request aborted") unless done.
  void Abort();

  bool isDone() const;
  Result result() const;
  const std::string& error() const;
  // The HTTP status of the transfer (0 for local files and cache hits).
  long responseCode() const;
  // Body bytes received so far (from the network, a local file or the
  // cache file).
  std::int64_t downloadedBytes() const;
  std::optional<std::string> GetResponseHeader(std::string_view name) const;

  // Set on success; nullptr otherwise.
  std::shared_ptr<AssetBundle> assetBundle() const;
  // The transfer's average rate in bytes per second once done; 0 for cache
  // hits and local files.
  std::int64_t averageSpeed() const;
  // Whether the bundle came from the bundle cache rather than from url.
  bool servedFromCache() const;

  const std::string& url() const;
  // The cache key: empty name for unversioned requests.
  const CachedAssetBundle& cacheKey() const;

 private:
  struct Impl;
  BundleRequest(std::string url, std::optional<CachedAssetBundle> key, std::uint32_t crc);

  std::unique_ptr<Impl> impl_;
};

}  // namespace vexora
