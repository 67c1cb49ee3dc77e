#pragma once
// How a request address is served, and the form body of a POST.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vexora::detail {

struct RequestAddress {
  // false: a "scheme://" address that goes to libcurl.
  bool local = false;
  // For local addresses: the file-system path to read, or, when error is
  // set, the reason the address cannot be read.
  std::string path;
  std::string error;
};

// Plain paths (no "scheme://" prefix) are local as given; "file://" URLs
// (scheme case-insensitive) are local with host empty or "localhost", their
// query and fragment dropped and percent-escapes decoded.
RequestAddress ClassifyAddress(std::string_view url);

// application/x-www-form-urlencoded: "name=value" pairs joined by "&" in the
// given order; ASCII letters, digits and "*-._" kept, space as "+", every
// other byte as "%XX".
std::string EncodeForm(const std::vector<std::pair<std::string, std::string>>& form);

}  // namespace vexora::detail
