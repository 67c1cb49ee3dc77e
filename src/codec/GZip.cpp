/*
 * Compresses and expands gzip data in memory with zlib's streaming calls. Both loops hand over
 * more input when the last piece is used up, grow the output by one chunk, run one step and trim
 * the unused room. Decompress also joins several gzip members and enforces a size limit. After a
 * successful init each way out ends the stream, and failures give nullopt with a reason in the
 * error string if one was passed.
 */
#include "vexora/codec/GZip.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>

namespace vexora {
namespace {

// zlib counts in uInt; larger buffers are fed in pieces.
constexpr std::size_t kMaxPiece = UINT_MAX;
constexpr std::size_t kOutChunk = 64 * 1024;
// windowBits 15 plus 16: write and accept only the gzip wrapper.
constexpr int kGzipWindow = 15 + 16;

// Returning nullopt lets a caller store the message and fail in one return statement.
std::nullopt_t Fail(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
  return std::nullopt;
}

std::nullopt_t TooLong(std::string* error, std::size_t maxOutput) {
  return Fail(error, "gzip decompression failed: the content exceeds " + std::to_string(maxOutput) + " bytes");
}

// zlib leaves msg null for some errors, so the numeric code stands in for it.
std::string ZlibReason(const z_stream& zs, int code) {
  if (zs.msg != nullptr) return zs.msg;
  return "zlib error " + std::to_string(code);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> GZip::Compress(std::span<const std::uint8_t> data, std::string* error) {
  z_stream zs{};
  if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    return Fail(error, "gzip compression failed: cannot initialise zlib");
  }
  std::vector<std::uint8_t> out;
  std::size_t consumed = 0;
  int code = Z_OK;
  do {
    // consumed counts bytes handed to zlib, not bytes it has processed; avail_in holds what is
    // still waiting.
    if (zs.avail_in == 0 && consumed < data.size()) {
      const std::size_t n = std::min(kMaxPiece, data.size() - consumed);
      // The cast is needed because zlib declares next_in as non-const by default; it does not
      // write to the input.
      zs.next_in = const_cast<Bytef*>(data.data() + consumed);
      zs.avail_in = static_cast<uInt>(n);
      consumed += n;
    }
    // Once the last piece is handed over, each step asks to finish until zlib reports the end.
    // Empty input finishes from the first step and still yields a complete gzip stream.
    const int flush = consumed == data.size() ? Z_FINISH : Z_NO_FLUSH;
    const std::size_t before = out.size();
    out.resize(before + kOutChunk);
    zs.next_out = out.data() + before;
    zs.avail_out = static_cast<uInt>(kOutChunk);
    code = deflate(&zs, flush);
    // Keeps just what was written: with 65000 of 65536 bytes unused, the vector grows by 536.
    out.resize(out.size() - zs.avail_out);
    if (code == Z_STREAM_ERROR) {
      std::string reason = ZlibReason(zs, code);
      deflateEnd(&zs);
      return Fail(error, "gzip compression failed: " + reason);
    }
  } while (code != Z_STREAM_END);
  deflateEnd(&zs);
  return out;
}

std::optional<std::vector<std::uint8_t>> GZip::Decompress(std::span<const std::uint8_t> data, std::string* error,
                                                          std::size_t maxOutput) {
  if (data.empty()) return Fail(error, "gzip decompression failed: the input is empty");
  z_stream zs{};
  if (inflateInit2(&zs, kGzipWindow) != Z_OK) {
    return Fail(error, "gzip decompression failed: cannot initialise zlib");
  }
  std::vector<std::uint8_t> out;
  std::size_t consumed = 0;
  for (;;) {
    if (zs.avail_in == 0 && consumed < data.size()) {
      const std::size_t n = std::min(kMaxPiece, data.size() - consumed);
      zs.next_in = const_cast<Bytef*>(data.data() + consumed);
      zs.avail_in = static_cast<uInt>(n);
      consumed += n;
    }
    // Checked before each chunk, so no more than one chunk past the bound
    // is ever held.
    if (out.size() > maxOutput) {
      inflateEnd(&zs);
      return TooLong(error, maxOutput);
    }
    const std::size_t before = out.size();
    out.resize(before + kOutChunk);
    zs.next_out = out.data() + before;
    zs.avail_out = static_cast<uInt>(kOutChunk);
    const int code = inflate(&zs, Z_NO_FLUSH);
    out.resize(out.size() - zs.avail_out);

    if (code == Z_STREAM_END) {
      // The end of a member is the end of the data only when nothing waits in zlib and nothing is
      // left to hand over.
      if (zs.avail_in == 0 && consumed == data.size()) break;
      // Another member follows (RFC 1952 allows several); anything else
      // after a member fails as a bad header of the next one.
      if (inflateReset(&zs) != Z_OK) {
        inflateEnd(&zs);
        return Fail(error, "gzip decompression failed: cannot reset zlib");
      }
      // The output is kept, so the next member's content is appended: members holding "ab" and
      // "cd" give "abcd".
      continue;
    }
    if (code == Z_OK) continue;
    if (code == Z_BUF_ERROR && zs.avail_out != 0) {
      // No progress with room to write: the input ended inside a member.
      inflateEnd(&zs);
      return Fail(error, "gzip decompression failed: the stream is truncated");
    }
    // Here the output chunk was full, which is no failure; the next pass adds room.
    if (code == Z_BUF_ERROR) continue;
    std::string reason = ZlibReason(zs, code);
    inflateEnd(&zs);
    return Fail(error, "gzip decompression failed: " + reason);
  }
  inflateEnd(&zs);
  // The loop tests the limit before a step, so the last chunk is tested here. With a limit of 10,
  // content of 20 bytes ends within the first chunk and is caught only at this point.
  if (out.size() > maxOutput) return TooLong(error, maxOutput);
  return out;
}

}  // namespace vexora
