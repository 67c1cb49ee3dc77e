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

  // The most that Decompress gives by default. A small stream can inflate
  // a thousandfold, so a bound is always applied.
  static constexpr std::size_t kDefaultMaxOutput = 64 * 1024 * 1024;

  // The bytes of every member of the stream, concatenated in order. Absent
  // for an empty input, a stream that is truncated (including a member cut
  // before its trailer), corrupt (bad header, data or checksum), that is
  // followed by bytes which are not another complete member, or whose
  // content is longer than `maxOutput` bytes ("gzip decompression failed:
  // the content exceeds N bytes"); at most maxOutput + 64 KiB is held while
  // finding that out.
  static std::optional<std::vector<std::uint8_t>> Decompress(std::span<const std::uint8_t> data,
                                                             std::string* error = nullptr,
                                                             std::size_t maxOutput = kDefaultMaxOutput);
};

}  // namespace vexora
