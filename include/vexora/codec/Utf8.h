#pragma once
// Bytes read as UTF-8 text, the way text decoders of the platform read
// them: never fails, never throws. Pure functions, thread-safe.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vexora {

class Utf8 {
 public:
  // Well-formed sequences are kept as they are; each maximal ill-formed
  // subpart (an impossible byte, a sequence cut short, an overlong form, a
  // surrogate, a value beyond U+10FFFF) becomes one U+FFFD. So the result
  // is always valid UTF-8, and valid input comes back unchanged. A leading
  // byte-order mark is kept, as a character.
  static std::string Decode(std::span<const std::uint8_t> bytes);
  static std::string Decode(std::string_view bytes);

  // As Decode, after dropping one leading UTF-8 byte-order mark (EF BB BF),
  // as a text reader does at the start of a stream or file.
  static std::string DecodeSkippingBom(std::span<const std::uint8_t> bytes);
  static std::string DecodeSkippingBom(std::string_view bytes);

  static bool IsValid(std::string_view text);

  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  static constexpr std::string_view kBom = "\xEF\xBB\xBF";
};

}  // namespace vexora
