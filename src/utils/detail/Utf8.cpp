/*
 * Decode turns the bytes at one position into a code point or marks a single byte as malformed,
 * and Length counts by stepping with it, so both agree on what a unit is.
 */
#include "utils/detail/Utf8.h"

namespace vexora::detail::utf8 {

CodePoint Decode(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    return {kInvalid, 1};
  }
  // A sequence cut off by the end of the text gives up its lead byte alone.
  if (text.size() - pos < length) return {kInvalid, 1};
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return {kInvalid, 1};
    // Each continuation byte adds six bits: E2 82 AC goes 2, 0x82, 0x20AC.
    value = (value << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not well formed.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return {kInvalid, 1};
  }
  return {value, length};
}

std::size_t Length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += Decode(text, pos).length) ++count;
  return count;
}

}  // namespace vexora::detail::utf8
