#pragma once
// The frame format that both game-server clients share, in both directions:
//
//   offset 0  4 bytes   length: bytes after this field (4 + payload size)
//   offset 4  4 bytes   message id
//   offset 8  length-4  payload; from the server, DES-CBC ciphertext when
//                       not empty
//
// All integers are signed 32-bit, least significant byte first. Frames
// follow each other without separator or alignment. A client class derives
// from WireFormat so that the constants and statics read as its own
// (TcpNet::heartBeatId, UDPNet::DecryptFromBytes).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "vexora/codec/ByteOrder.h"

namespace vexora {

class WireFormat {
 public:
  // Width of the length field.
  static constexpr int TCPDataLen = 4;
  // Width of the message-id field.
  static constexpr int TCPMsgIdLen = 4;
  // Id of the heartbeat and of the server's answer to it.
  static constexpr std::int32_t heartBeatId = 10;
  // Length 4, id 10, no payload.
  static constexpr std::array<std::uint8_t, 8> heartBeatBytes{0x04, 0, 0, 0, 0x0A, 0, 0, 0};
  // Length 4, id 0, no payload: sent when the client closes its connection.
  static constexpr std::array<std::uint8_t, 8> closeBytes{0x04, 0, 0, 0, 0, 0, 0, 0};

  // DES-CBC, PKCS #7, starting from `tmpiv`. Absent on any failure (wrong
  // key or IV size, length not a non-zero multiple of 8, bad padding), with
  // one error line logged; key and IV never appear in the log.
  static std::optional<std::vector<std::uint8_t>> DecryptFromBytes(std::span<const std::uint8_t> cryptBytes,
                                                                   std::span<const std::uint8_t> tmpkey,
                                                                   std::span<const std::uint8_t> tmpiv);

  // `num` least significant byte first (the field encoding above).
  static constexpr std::array<std::uint8_t, 4> IntoBytesBigEnd(std::int32_t num) {
    return ByteOrder::IntoBytesBigEnd(num);
  }
  // The first 4 bytes of `data`, least significant first; absent (error
  // logged) when there are fewer than 4.
  static std::optional<std::int32_t> BytesToIntBigEnd(std::span<const std::uint8_t> data) {
    return ByteOrder::BytesToIntBigEnd(data);
  }

 protected:
  WireFormat() = default;
  ~WireFormat() = default;
};

}  // namespace vexora
