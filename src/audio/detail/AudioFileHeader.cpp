/*
 * Finds the sample rate and channel count of a sound file without decoding it. The leading tag
 * picks the WAV or Ogg parser, and each passes what it finds through Checked. Sizes are tested
 * before fields are read, since the bytes may end anywhere.
 */
#include "audio/detail/AudioFileHeader.h"

#include <cstring>

namespace vexora::detail {

namespace {

// Built from single bytes, so neither host byte order nor alignment matters: 44 AC 00 00 gives
// 44100.
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

bool Starts(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
  const std::size_t n = std::strlen(tag);
  return b.size() >= at + n && std::memcmp(b.data() + at, tag, n) == 0;
}

std::optional<AudioFileHeader> Fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return std::nullopt;
}

// A rate above the int range turns negative in the callers' cast and is refused here as well.
std::optional<AudioFileHeader> Checked(AudioFileHeader h, std::string* error, const char* kind) {
  if (h.frequency <= 0 || h.channels <= 0)
    return Fail(error, std::string(kind) + " header gives no sample rate or channel count");
  return h;
}

std::optional<AudioFileHeader> ReadWave(std::span<const std::uint8_t> b, std::string* error) {
  // Chunks after the 12-byte RIFF header: id, little-endian size, body
  // padded to an even length.
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::uint32_t size = U32(b.data() + at + 4);
    if (Starts(b, at, "fmt ")) {
      if (size < 16 || at + 8 + 16 > b.size()) return Fail(error, "WAV \"fmt \" chunk is cut short");
      const std::uint8_t* fmt = b.data() + at + 8;
      return Checked({static_cast<int>(U32(fmt + 4)), U16(fmt + 2)}, error, "WAV");
    }
    // Compared with the bytes left instead of added to the position, so a huge size cannot wrap.
    // The loop test has already ensured that the subtraction stays at zero or above.
    if (size > b.size() - at - 8) break;
    // The size field leaves out the padding byte: a 5-byte body at position 12 takes 8 + 5 + 1, so
    // the next chunk is at 26.
    at += 8 + size + (size & 1);
  }
  return Fail(error, "WAV file has no \"fmt \" chunk");
}

std::optional<AudioFileHeader> ReadOgg(std::span<const std::uint8_t> b, std::string* error) {
  // First page: 27 header bytes, the segment table, then the
  // identification packet "\x01vorbis", version (4), channels (1), rate (4).
  if (b.size() < 27) return Fail(error, "Ogg page is cut short");
  // Byte 26 is the number of segment table entries, one byte each. With one entry the packet
  // starts at 28, the channel count is at 39 and the rate at 40.
  const std::size_t packet = 27 + b[26];
  if (!Starts(b, packet, "\x01vorbis") || b.size() < packet + 16)
    return Fail(error, "Ogg stream does not start with a Vorbis identification header");
  return Checked({static_cast<int>(U32(b.data() + packet + 12)), b[packet + 11]}, error, "Vorbis");
}

}  // namespace

std::optional<AudioFileHeader> ReadAudioFileHeader(std::span<const std::uint8_t> bytes, std::string* error) {
  if (Starts(bytes, 0, "RIFF") && Starts(bytes, 8, "WAVE")) return ReadWave(bytes, error);
  if (Starts(bytes, 0, "OggS")) return ReadOgg(bytes, error);
  return Fail(error, "not a WAV or Ogg Vorbis file");
}

}  // namespace vexora::detail
