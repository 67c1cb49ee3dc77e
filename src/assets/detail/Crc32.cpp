#include "assets/detail/Crc32.h"

#include <zlib.h>

#include <algorithm>

namespace vexora::detail {

// zlib's CRC-32 is the same one and about three times faster than a table
// loop: it is the cost of checking a start's bundles.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
  const std::uint8_t* p = bytes.data();
  std::size_t n = bytes.size();
  uLong value = crc;
  while (n > 0) {
    // z_size_t is size_t on Debian's zlib; stay within uInt anyway.
    const std::size_t step = std::min<std::size_t>(n, 1u << 30);
    value = crc32_z(value, p, static_cast<z_size_t>(step));
    p += step;
    n -= step;
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace vexora::detail
