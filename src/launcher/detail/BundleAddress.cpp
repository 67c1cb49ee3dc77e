/*
 * Builds bundle addresses, limits response sizes and shortens text for the log.
 */
#include "launcher/detail/BundleAddress.h"

#include <algorithm>

#include "vexora/launcher/AssetBundleLoader.h"

namespace vexora::detail {

std::string JoinBundleAddress(std::string_view url, std::string_view name) {
  std::string out(url);
  // An empty url also gets the slash, giving "/name".
  if (!out.ends_with('/')) out += '/';
  out += name;
  return out;
}

std::int64_t BundleBodyLimit(std::int64_t manifestSize) {
  const std::int64_t cap = AssetBundleLoader::maxBundleSize;
  if (manifestSize <= 0) return cap;
  // A cap of zero or less does not limit a known size.
  return cap > 0 ? std::min(manifestSize, cap) : manifestSize;
}

std::string ClipForLog(std::string_view text) {
  constexpr std::size_t kShown = 512;
  if (text.size() <= kShown) return std::string(text);
  // Cuts by bytes, so a multi-byte character may be split.
  return std::string(text.substr(0, kShown)) + "... (" + std::to_string(text.size()) + " bytes in all)";
}

}  // namespace vexora::detail
