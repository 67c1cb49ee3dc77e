#pragma once
// Version-4 GUIDs for UtilsExtend::UUID.

#include <array>
#include <cstdint>

namespace vexora::detail {

// A GUID's 16 bytes in the order of its text form
// (xxxxxxxx-xxxx-Mxxx-Nxxx-xxxxxxxxxxxx): every field big-endian.
using GuidBytes = std::array<std::uint8_t, 16>;

// `random` with the version (4, the top nibble of byte 6) and the variant
// (binary 10, the top bits of byte 8) set.
GuidBytes GuidV4(GuidBytes random);

// 16 bytes from the operating system's random source (getrandom, else
// std::random_device).
GuidBytes RandomGuidBytes();

// The first eight bytes of the GUID's standard byte order (first field
// little-endian, then the second and the third, little-endian) read as a
// little-endian signed 64-bit integer: the third field, the second and the
// first, from the top bits down.
std::int64_t GuidToInt64(const GuidBytes& guid);

}  // namespace vexora::detail
