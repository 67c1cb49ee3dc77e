#pragma once
// Small rules shared by the loading steps and the downloads started ahead.

#include <cstdint>
#include <string>
#include <string_view>

namespace vexora::detail {

// The name appended to url with one "/" between them.
std::string JoinBundleAddress(std::string_view url, std::string_view name);

// The longest body a bundle request accepts: the bundle's size from the
// manifest when it is known, and never more than maxBundleSize of
// AssetBundleLoader.
std::int64_t BundleBodyLimit(std::int64_t manifestSize);

// A text for the log: whole when short, else its first 512 bytes and its
// length, so that a hostile server cannot flood the log.
std::string ClipForLog(std::string_view text);

}  // namespace vexora::detail
