#pragma once
// Walking UTF-8 text one code point at a time. Malformed input never stops
// the walk: each byte that does not start a well-formed sequence is taken as
// a unit of its own, so callers can copy it through unchanged.

#include <cstddef>
#include <string_view>

namespace vexora::detail::utf8 {

// Marks a byte that is not part of a well-formed sequence.
inline constexpr char32_t kInvalid = 0xFFFFFFFF;

struct CodePoint {
  char32_t value;      // kInvalid for a malformed byte
  std::size_t length;  // bytes taken from the text, at least 1
};

// The code point that starts at `pos` (< text.size()).
CodePoint Decode(std::string_view text, std::size_t pos);

// Number of code points (malformed bytes count one each).
std::size_t Length(std::string_view text);

}  // namespace vexora::detail::utf8
