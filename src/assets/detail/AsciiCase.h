#pragma once
// ASCII-only letter case, as bundle paths use it: other bytes (UTF-8
// sequences of Chinese names among them) are left alone.

#include <string>
#include <string_view>

namespace vexora::detail {

inline std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace vexora::detail
