#pragma once
// The 24-byte segment header, read and written little-endian whatever the
// host's byte order.

#include <cstdint>

namespace vexora::detail {

struct KcpHeader {
  std::uint32_t conv = 0;
  std::uint8_t cmd = 0;
  std::uint8_t frg = 0;
  std::uint16_t wnd = 0;
  std::uint32_t ts = 0;
  std::uint32_t sn = 0;
  std::uint32_t una = 0;
  std::uint32_t len = 0;

  // `p` must hold 24 bytes.
  static KcpHeader Read(const std::uint8_t* p) {
    KcpHeader h;
    h.conv = Get32(p);
    h.cmd = p[4];
    h.frg = p[5];
    h.wnd = static_cast<std::uint16_t>(p[6] | (p[7] << 8));
    h.ts = Get32(p + 8);
    h.sn = Get32(p + 12);
    h.una = Get32(p + 16);
    h.len = Get32(p + 20);
    return h;
  }

  // `p` must have room for 24 bytes.
  void Write(std::uint8_t* p) const {
    Put32(p, conv);
    p[4] = cmd;
    p[5] = frg;
    p[6] = static_cast<std::uint8_t>(wnd);
    p[7] = static_cast<std::uint8_t>(wnd >> 8);
    Put32(p + 8, ts);
    Put32(p + 12, sn);
    Put32(p + 16, una);
    Put32(p + 20, len);
  }

  static std::uint32_t Get32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  }
  static void Put32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
  }
};

// Signed distance from `earlier` to `later` on a wrapping 32-bit counter
// (sequence numbers and millisecond times).
inline std::int32_t Diff(std::uint32_t later, std::uint32_t earlier) {
  return static_cast<std::int32_t>(later - earlier);
}

}  // namespace vexora::detail
