/*
 * Converts a 128-bit hash between its bytes and 32 hex digits, the first digit of each pair being
 * the high half of a byte. TryParse reports malformed text as absent, while Parse turns it into a
 * default Hash128.
 */
#include "vexora/assets/Hash128.h"

#include "vexora/core/HexDigit.h"

namespace vexora {
namespace {

}  // namespace

std::optional<Hash128> Hash128::TryParse(std::string_view text) {
  if (text.size() != 32) return std::nullopt;
  Bytes bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // HexDigitValue is negative for a character that is no hex digit. "a3" gives 10 * 16 + 3 =
    // 163, which ToString splits again into 10 and 3.
    int high = HexDigitValue(text[2 * i]);
    int low = HexDigitValue(text[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return Hash128(bytes);
}

Hash128 Hash128::Parse(std::string_view text) { return TryParse(text).value_or(Hash128()); }

bool Hash128::isValid() const {
  for (std::uint8_t b : bytes_)
    if (b != 0) return true;
  return false;
}

std::string Hash128::ToString() const {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(32);
  for (std::uint8_t b : bytes_) {
    text.push_back(kDigits[b >> 4]);
    text.push_back(kDigits[b & 0xf]);
  }
  return text;
}

}  // namespace vexora
