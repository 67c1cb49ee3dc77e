#pragma once
// GZip streams (RFC 1952) in memory. Pure functions, thread-safe.
//
// Neither function logs: on failure they return absent and, when `error` is
// given, store a one-line reason there, so that callers can log or raise it
// as their own contract says.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vexora {

class GZip {
 public:
  // One gzip member holding `data`, at zlib's default compression level.
  static std::optional<std::vector<std::uint8_t>> Compress(std::span<const std::uint8_t> data,
                                                           std::string* error = nullptr);

  // The bytes of every member of the stream, concatenated in order. Absent
  // for an empty input, a stream that is truncated (including a member cut
  // before its trailer), corrupt (bad header, data or checksum), or that
  // is followed by bytes which are not another complete member.
  static std::optional<std::vector<std::uint8_t>> Decompress(std::span<const std::uint8_t> data,
                                                             std::string* error = nullptr);
};

}  // namespace vexora
