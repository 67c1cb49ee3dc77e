#pragma once
// The splitter: cuts the complete frames at the front of a client's buffer,
// queues one pooled record per frame and moves the unconsumed tail to the
// front. It never waits and keeps no state: an incomplete frame stays at the
// front until more bytes arrive and the splitter runs again.
//
// Per pass, at position i, with `total` valid bytes:
//   - fewer than 8 bytes left: stop;
//   - length L < 4 (0 or negative, or 1 to 3, which leaves no room for the
//     message id): not a frame start; advance one byte and read again. The
//     first length of 4 or more read this way is taken as a frame length,
//     whatever bytes it spans;
//   - frame incomplete (i + 4 + L > total): stop;
//   - otherwise queue {id, payload} and advance by 4 + L. A non-empty
//     payload is decrypted when `needCode` is set; a failed decryption is
//     logged and queued with absent data.
// Frames are queued in stream order. Runs on the receiving thread, which is
// the only user of the buffer.

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "vexora/codec/ByteOrder.h"
#include "vexora/net/ReassemblyBuffer.h"
#include "vexora/net/ReceiveQueue.h"
#include "vexora/net/WireFormat.h"

namespace vexora {

// Returns the new fill level: the number of bytes left at the front of
// `newBuffer`. `totalCount` is the number of valid bytes at its front and
// must not exceed its size.
template <class Client>
std::size_t ReadBuffer(std::span<std::uint8_t> newBuffer, std::size_t totalCount,
                       std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv, bool needCode,
                       ReceiveQueue<Client>& queue) {
  using Record = ReceiveData<Client>;
  constexpr std::size_t kHeader = WireFormat::TCPDataLen + WireFormat::TCPMsgIdLen;
  assert(totalCount <= newBuffer.size());
  const std::size_t total = std::min(totalCount, newBuffer.size());
  std::uint8_t* const bytes = newBuffer.data();

  std::size_t i = 0;
  while (i < total) {
    if (total - i < kHeader) break;
    const std::int32_t length = ByteOrder::LoadInt32(bytes + i);
    if (length < WireFormat::TCPMsgIdLen) {
      ++i;
      continue;
    }
    const auto body = static_cast<std::size_t>(length);  // id and payload
    if (body > total - i - WireFormat::TCPDataLen) break;
    const std::int32_t msgId = ByteOrder::LoadInt32(bytes + i + WireFormat::TCPDataLen);
    const std::span<const std::uint8_t> payload(bytes + i + kHeader, body - WireFormat::TCPMsgIdLen);

    Record* record = Record::GetOne();
    if (needCode && !payload.empty()) {
      record->data = WireFormat::DecryptFromBytes(payload, key, iv);
    } else {
      record->data.emplace(payload.begin(), payload.end());
    }
    record->MsgId = msgId;
    queue.Enqueue(record);
    i += WireFormat::TCPDataLen + body;
  }
  if (i > 0 && i < total) std::memmove(bytes, bytes + i, total - i);
  return total - i;
}

// The same over a client's ReassemblyBuffer, whose fill level it updates.
// Returns the new fill level.
template <class Client>
std::size_t ReadBuffer(ReassemblyBuffer& buffer, std::span<const std::uint8_t> key,
                       std::span<const std::uint8_t> iv, bool needCode, ReceiveQueue<Client>& queue) {
  buffer.SetFill(ReadBuffer(buffer.data(), buffer.fill(), key, iv, needCode, queue));
  return buffer.fill();
}

}  // namespace vexora
