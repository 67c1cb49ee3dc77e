#pragma once
// JSON from outside (bundles, manifests, the network, settings files) is
// parsed with a bound on nesting: walking or re-serialising a tree recurses,
// so unbounded depth would let a small input exhaust the stack.
//
//   auto doc = ParseJsonBounded<nlohmann::json>(text);   // throws parse_error
//
// Include only where JSON is parsed: this header pulls in nlohmann/json.hpp.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vexora {

inline constexpr int kMaxJsonDepth = 256;

// The byte offset of the first bracket that opens a level deeper than
// `max_depth`, or absent when the text stays within it. Brackets inside
// strings do not count. Linear, allocates nothing; the text need not be
// valid JSON (the parser judges that).
std::optional<std::size_t> JsonDepthExceeded(std::string_view text, int max_depth = kMaxJsonDepth);

// Parses `text` as Json (nlohmann::json or nlohmann::ordered_json). Too deep
// a text throws nlohmann::json::parse_error like any other malformed text,
// so existing handlers report it. Numbers out of range (1e400) still throw
// nlohmann::json::out_of_range: catch nlohmann::json::exception for both.
template <class Json>
Json ParseJsonBounded(std::string_view text, int max_depth = kMaxJsonDepth) {
  if (std::optional<std::size_t> at = JsonDepthExceeded(text, max_depth)) {
    throw nlohmann::json::parse_error::create(
        101, nlohmann::detail::position_t{*at, 0, *at},
        "nesting deeper than " + std::to_string(max_depth) + " levels", nullptr);
  }
  return Json::parse(text.begin(), text.end());
}

}  // namespace vexora
