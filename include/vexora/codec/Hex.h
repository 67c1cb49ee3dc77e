#pragma once
// Hexadecimal text of bytes. Pure functions, thread-safe.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vexora {

class Hex {
 public:
  // Two lower-case digits per byte, concatenated ("0aff"); "" for no bytes.
  static std::string Encode(std::span<const std::uint8_t> data);

  // The bytes of a text of hex digit pairs (either case, no separators), or
  // absent when the length is odd or a character is not a hex digit.
  static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};

}  // namespace vexora
