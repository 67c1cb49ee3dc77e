#pragma once
// Bundle requests started ahead of the loading queue: while one bundle is
// loaded and registered, the next ones are already on the wire (into the
// bundle cache's temporary files) or, when the cache holds them, their
// cached copies are being checked. The versioned load step
// takes over a request started here instead of making its own, so the
// queue still handles, registers and reports one bundle at a time, in
// order; only the transfers overlap.
//
// Main thread only; one plan at a time (a new plan drops the old one).

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vexora/assets/Hash128.h"
#include "vexora/launcher/AssetBundleLoader.h"

namespace vexora {
class BundleRequest;
}

namespace vexora::detail {

class BundlePrefetch {
 public:
  // Requests started and not yet taken, at most this many (the request
  // facility runs a few at a time per host and queues the rest) ...
  static constexpr std::size_t kMaxAhead = 32;
  // ... and together no larger than this (one is always allowed).
  static constexpr std::int64_t kMaxAheadBytes = std::int64_t{96} << 20;

  // Bundles at `url` joined with each name, in the order they will be asked
  // for (versioned requests: a bundle the cache holds is served from it).
  static void Plan(std::string url, std::vector<AssetBundleLoader::PrefetchItem> items);
  // Drops the plan and every request not taken (their transfers stop).
  static void Clear();
  // Hands over the request started for that bundle, or nullptr when none
  // was; either way that bundle leaves the plan.
  static std::shared_ptr<BundleRequest> Take(std::string_view name, const Hash128& hash);
  // Starts planned requests while the limits allow.
  static void Pump();
};

}  // namespace vexora::detail
