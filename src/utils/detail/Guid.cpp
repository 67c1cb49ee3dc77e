/*
 * Draws 16 random bytes, stamps the version and variant bits on them, and packs the first eight
 * into an integer.
 */
#include "utils/detail/Guid.h"

#include <sys/random.h>

#include <cerrno>
#include <cstddef>
#include <random>

namespace vexora::detail {

GuidBytes GuidV4(GuidBytes random) {
  random[6] = static_cast<std::uint8_t>((random[6] & 0x0F) | 0x40);
  random[8] = static_cast<std::uint8_t>((random[8] & 0x3F) | 0x80);
  return random;
}

GuidBytes RandomGuidBytes() {
  GuidBytes bytes{};
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
    // resumes at `filled`.
    const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got > 0) {
      filled += static_cast<std::size_t>(got);
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  // Only the bytes still lacking come from the fallback.
  if (filled < bytes.size()) {
    std::random_device device;
    for (std::size_t i = filled; i < bytes.size(); ++i) {
      bytes[i] = static_cast<std::uint8_t>(device());
    }
  }
  return bytes;
}

std::int64_t GuidToInt64(const GuidBytes& guid) {
  auto be = [&guid](std::size_t at, std::size_t count) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < count; ++i) v = (v << 8) | guid[at + i];
    return v;
  };
  const std::uint64_t first = be(0, 4);
  const std::uint64_t second = be(4, 2);
  const std::uint64_t third = be(6, 2);
  // Bytes 00 11 22 33 44 55 46 77 give 0x4677445500112233. Version 4 keeps the sign bit clear.
  return static_cast<std::int64_t>((third << 48) | (second << 32) | first);
}

}  // namespace vexora::detail
