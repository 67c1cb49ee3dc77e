#include "assets/detail/Crc32.h"

#include <array>
#include <bit>
#include <cstring>

namespace vexora::detail {
namespace {

using Tables = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr Tables MakeTables() {
  Tables t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    t[0][i] = c;
  }
  for (std::size_t k = 1; k < 8; ++k)
    for (std::size_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xff];
  return t;
}

constexpr Tables kTables = MakeTables();

std::uint32_t LoadLittle(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
  return v;
}

}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
  const std::uint8_t* p = bytes.data();
  std::size_t n = bytes.size();
  crc = ~crc;
  while (n >= 8) {
    std::uint32_t one = LoadLittle(p) ^ crc;
    std::uint32_t two = LoadLittle(p + 4);
    crc = kTables[7][one & 0xff] ^ kTables[6][(one >> 8) & 0xff] ^ kTables[5][(one >> 16) & 0xff] ^
          kTables[4][one >> 24] ^ kTables[3][two & 0xff] ^ kTables[2][(two >> 8) & 0xff] ^
          kTables[1][(two >> 16) & 0xff] ^ kTables[0][two >> 24];
    p += 8;
    n -= 8;
  }
  while (n--) crc = (crc >> 8) ^ kTables[0][(crc ^ *p++) & 0xff];
  return ~crc;
}

}  // namespace vexora::detail
