#pragma once
// Class-wide loading steps over the engine's web requests and bundle cache:
// a bundle in three forms, a file's size, a build folder's manifest bundle,
// and a text or a byte array. Each step is a resumable routine that the
// caller runs (usually nested in its own); it does nothing until it is run
// and ends by calling its callback once. An absent callback is skipped.
// Addresses may be "http://" URLs, file URLs or local paths: the request
// facility reads them all the same way.
//
// Error texts: a bundle or size step passes the empty text on success; a
// text or byte step passes no text at all (std::nullopt). A caller counts a
// call as successful when the error text is absent or empty. On failure the
// text is the request's error description (never empty) and the result is
// none: no bundle, no text, no bytes, or a size of -1. An HTTP error status
// counts as a failure like a network error. No step retries or times out by
// itself beyond the request facility's stall limit; retrying is the caller's
// business.
//
// Joining an address and a bundle name puts one "/" between them unless the
// address already ends with one.
//
// The bundle steps first wait, a frame at a time, until the bundle cache of
// the current AssetRuntime is ready (they also wait while there is none).
//
// Speed counters: only the versioned form writes AssetBundleUpdate's
// downloadSize (bytes received so far, set to 0 when the request starts)
// and downloadSpeed (the bytes gained since the last frame in which bytes
// arrived, divided by the length of the frame just ended, in bytes per
// second). A frame without new bytes, or one of no measurable length,
// leaves the speed alone. While a request is served from the bundle cache
// the counters are left alone, and downloadSize takes the final count when
// the request ends. Only one versioned request at a time should run.
//
// Body limits: a bundle body longer than the size its caller gives (the
// manifest's Size, when known and not 0) or than maxBundleSize fails at
// once with an error saying so; a text or byte body is limited by the
// maxBytes its caller gives (or by the request facility's default cap).
//
// Requests ahead: Prefetch() starts the requests of bundles that versioned
// steps will ask for next (transfers, or checks of cached copies); a versioned step for one of them takes
// over its request. The loading itself stays one bundle per step, in the
// caller's order. When a step finds its transfer already finished (no
// per-frame measurement happened), downloadSpeed takes the transfer's
// average rate.
//
// A loaded bundle is shared with the caller (std::shared_ptr); the step
// keeps no reference to it or to its request once it has ended. Main thread
// only; the steps keep no state between calls.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vexora/assets/CachedAssetBundle.h"
#include "vexora/assets/Hash128.h"
#include "vexora/core/Routine.h"

namespace vexora {

class AssetBundle;

class AssetBundleLoader {
 public:
  using BundleCallback = std::function<void(const std::string& error, std::shared_ptr<AssetBundle> bundle)>;
  using SizeCallback = std::function<void(const std::string& error, std::int64_t size)>;
  using TextCallback = std::function<void(const std::optional<std::string>& error, std::optional<std::string> text)>;
  using BytesCallback =
      std::function<void(const std::optional<std::string>& error, std::optional<std::vector<std::uint8_t>> bytes)>;

  // A bundle that a versioned step will load: its name, hash, CRC and size
  // (0 when unknown), as the update manifest lists it.
  struct PrefetchItem {
    std::string name;
    Hash128 hash;
    std::uint32_t crc = 0;
    std::int64_t size = 0;
  };

  // The longest bundle body accepted from anywhere; 0 = no limit.
  static std::int64_t maxBundleSize;

  // Versioned: url joined with assetBundleName, cached under that name and
  // hash128. Served from the bundle cache without a transfer when it holds
  // that version; otherwise fetched and stored. A CRC of 0 asks for no
  // check; a bundle that does not match a non-zero CRC is a failure. A body
  // longer than `size` (when not 0) is a failure. On success every other
  // cached version of assetBundleName is dropped.
  static Routine LoadAssetBundle(std::string url, std::string assetBundleName, Hash128 hash128, std::uint32_t CRC,
                                 BundleCallback callback, std::int64_t size = 0);
  // Plain: url joined with assetBundleName, bypassing the bundle cache.
  static Routine LoadAssetBundle(std::string url, std::string assetBundleName, std::uint32_t CRC,
                                 BundleCallback callback);
  // Cached-record: url exactly as given, with the record as cache key.
  static Routine LoadAssetBundle(std::string url, CachedAssetBundle cachedAssetBundle, std::uint32_t CRC,
                                 BundleCallback callback);

  // HEAD request; the size is the "Content-Length" header as a 64-bit
  // number, 0 when it is missing or not a number.
  static Routine LoadAssetBundleSize(std::string url, SizeCallback callback);

  // The manifest bundle of a build folder, which carries the folder's name:
  // the plain form with url, the last path segment of url without its
  // extension as the name, and CRC 0. So ".../AssetBundles" is requested
  // as ".../AssetBundles/AssetBundles".
  static Routine LoadAssetBundleManifest(std::string url, BundleCallback callback);

  // GET; the body as text (its bytes unchanged, UTF-8) or as raw bytes. A
  // body longer than maxBytes (0: the request facility's default cap) is a
  // failure.
  static Routine LoadTextAsset(std::string url, TextCallback callback, std::int64_t maxBytes = 0);
  static Routine LoadByteAsset(std::string url, BytesCallback callback, std::int64_t maxBytes = 0);

  // Starts the versioned requests of `items` (bundles at url joined with
  // each name) ahead of the steps that will load them, in that order, a few
  // at a time: transfers, or checks of the copies the cache holds. Replaces
  // an earlier plan.
  static void Prefetch(std::string url, std::vector<PrefetchItem> items);
  // Stops the transfers started ahead that no step took over.
  static void CancelPrefetch();
};

}  // namespace vexora
