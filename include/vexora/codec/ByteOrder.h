#pragma once
// The 32-bit integer encoding of the network frames: least significant byte
// first. The "BigEnd" names are historical and are kept because the
// gameplay scripts call them by these names; they do not describe the order.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace vexora {

class ByteOrder {
 public:
  // `num` as 4 bytes, least significant first: 10 -> 0A 00 00 00.
  static constexpr std::array<std::uint8_t, 4> IntoBytesBigEnd(std::int32_t num) {
    const auto u = static_cast<std::uint32_t>(num);
    return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
            static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
  }

  // The first 4 bytes of `data`, least significant first; further bytes are
  // ignored. Absent, with an error logged, when `data` has fewer than 4.
  static std::optional<std::int32_t> BytesToIntBigEnd(std::span<const std::uint8_t> data);

  // The unchecked form for code that has already checked the length: reads
  // exactly p[0..3].
  static constexpr std::int32_t LoadInt32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) |
                                     (static_cast<std::uint32_t>(p[1]) << 8) |
                                     (static_cast<std::uint32_t>(p[2]) << 16) |
                                     (static_cast<std::uint32_t>(p[3]) << 24));
  }
};

}  // namespace vexora
