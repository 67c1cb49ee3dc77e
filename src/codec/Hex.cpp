/*
 * Converts bytes to lowercase hex text and back, two characters per byte with the high digit
 * first. Decode gives nullopt for an odd length or a bad digit, and empty input gives empty
 * output.
 */
#include "vexora/codec/Hex.h"

#include "vexora/core/HexDigit.h"

namespace vexora {
namespace {

}  // namespace

std::string Hex::Encode(std::span<const std::uint8_t> data) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(data.size() * 2, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) {
    // Byte 175 splits into 10 and 15, written as "af".
    out[2 * i] = kDigits[data[i] >> 4];
    out[2 * i + 1] = kDigits[data[i] & 15];
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> Hex::Decode(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::vector<std::uint8_t> out(text.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const int hi = HexDigitValue(text[2 * i]);
    const int lo = HexDigitValue(text[2 * i + 1]);
    // Tested before the shift, since a negative value marks a bad digit; one bad digit discards
    // the whole result.
    if (hi < 0 || lo < 0) return std::nullopt;
    out[i] = static_cast<std::uint8_t>(hi << 4 | lo);
  }
  return out;
}

}  // namespace vexora
