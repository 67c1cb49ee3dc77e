#pragma once
// Base64 (RFC 4648, standard alphabet with "+" and "/", "=" padding, no line
// breaks). Pure functions, thread-safe.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vexora {

class Base64 {
 public:
  static std::string Encode(std::span<const std::uint8_t> data);

  // The decoded bytes, or absent for invalid input: a character outside the
  // alphabet, a length (white space not counted) that is not a multiple of
  // 4, or "=" anywhere but in the last one or two places. ASCII white space
  // (space, tab, CR, LF) is skipped wherever it stands, as the texts that
  // carry Base64 often wrap it. Unused low bits of the last character are
  // ignored. Nothing is logged: the caller decides whether this is an error.
  static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};

}  // namespace vexora
