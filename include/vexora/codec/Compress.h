#pragma once
// GZip compression of bytes and of texts (as Base64 of the compressed UTF-8
// bytes), for the gameplay scripts. Thread-safe, no shared state.
//
// Unlike most of the framework these raise their failures to the caller:
// std::runtime_error carrying only the reason of the failed step, and
// std::invalid_argument from DecompressString for a text that is not
// Base64.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vexora/codec/GZip.h"

namespace vexora {

class Compress {
 public:
  // One GZip stream (RFC 1952) of `data` at the default compression level.
  static std::vector<std::uint8_t> CompressData(std::span<const std::uint8_t> data);

  // The bytes inside the GZip stream `data` (every member, in order).
  // Throws for an empty, truncated or corrupt stream, one followed by bytes
  // that are not another member, or one whose content is longer than
  // `maxOutput` bytes (see GZip::Decompress).
  static std::vector<std::uint8_t> Decompress(std::span<const std::uint8_t> data,
                                              std::size_t maxOutput = GZip::kDefaultMaxOutput);

  // Base64 text of CompressData of the text's bytes.
  static std::string CompressString(std::string_view str);

  // The text inside a CompressString text, read as UTF-8 (ill-formed bytes
  // become U+FFFD); at most `maxOutput` bytes of it, as Decompress.
  static std::string DecompressString(std::string_view str, std::size_t maxOutput = GZip::kDefaultMaxOutput);
};

}  // namespace vexora
