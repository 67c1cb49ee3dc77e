#pragma once
// CRC-32 (ISO-HDLC: polynomial 0xEDB88320 reflected, as ZIP, PNG and zlib),
// computed by zlib.

#include <cstdint>
#include <span>

namespace vexora::detail {

// Continues `crc` (0 to start) over the bytes.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

}  // namespace vexora::detail
