/*
 * Wraps GZip so that its failures become exceptions, and adds a text form that carries the gzip
 * bytes as Base64. DecompressString undoes the steps of CompressString in reverse order: malformed
 * Base64 throws invalid_argument, and bad gzip data throws runtime_error.
 */
#include "vexora/codec/Compress.h"

#include <stdexcept>
#include <utility>

#include "vexora/codec/Base64.h"
#include "vexora/codec/GZip.h"
#include "vexora/codec/Utf8.h"

namespace vexora {

std::vector<std::uint8_t> Compress::CompressData(std::span<const std::uint8_t> data) {
  std::string error;
  std::optional<std::vector<std::uint8_t>> out = GZip::Compress(data, &error);
  if (!out) throw std::runtime_error(error);
  return std::move(*out);
}

// Content larger than maxOutput is an error and is not cut short, so a caller never receives a
// partial result.
std::vector<std::uint8_t> Compress::Decompress(std::span<const std::uint8_t> data, std::size_t maxOutput) {
  std::string error;
  std::optional<std::vector<std::uint8_t>> out = GZip::Decompress(data, &error, maxOutput);
  if (!out) throw std::runtime_error(error);
  return std::move(*out);
}

std::string Compress::CompressString(std::string_view str) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(str.data());
  return Base64::Encode(CompressData({bytes, str.size()}));
}

std::string Compress::DecompressString(std::string_view str, std::size_t maxOutput) {
  std::optional<std::vector<std::uint8_t>> packed = Base64::Decode(str);
  if (!packed) throw std::invalid_argument("DecompressString: the text is not valid Base64");
  return Utf8::Decode(Decompress(*packed, maxOutput));
}

}  // namespace vexora
