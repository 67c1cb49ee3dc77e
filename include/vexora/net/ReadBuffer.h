#pragma once
// The splitter: cuts the complete frames at the front of a client's buffer,
// queues one pooled record per frame and moves the unconsumed tail to the
// front. It never waits and keeps no state: an incomplete frame stays at the
// front until more bytes arrive and the splitter runs again.
//
// Per pass, at position i, with `total` valid bytes:
//   - fewer than 8 bytes left: stop;
//   - length L <= 0: not a frame start; advance one byte and read again.
//     The first length of 4 or more read this way is taken as a frame
//     length, whatever bytes it spans;
//   - length 1 to 3: no room for the message id, so the stream has lost
//     its framing and nothing behind can be trusted: stop and report the
//     stream broken (the client treats it as a lost connection);
//   - frame incomplete (i + 4 + L > total): stop;
//   - otherwise queue {id, payload} and advance by 4 + L. A non-empty
//     payload is decrypted when `needCode` is set; a failed decryption is
//     logged and queued with absent data.
// Frames are queued in stream order, all frames of one call together (one
// hand-over to the main thread per call, records taken from the pool in
// one batch). Runs on the receiving thread, which is the only user of the
// buffer.

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "vexora/codec/ByteOrder.h"
#include "vexora/net/ReassemblyBuffer.h"
#include "vexora/net/ReceiveQueue.h"
#include "vexora/net/WireFormat.h"

namespace vexora {

namespace detail {
// Per thread and client class: the frame starts of one call and the records
// that carry them, kept so that a steady stream allocates no bookkeeping.
template <class Client>
struct SplitScratch {
  std::vector<std::uint32_t> starts;
  std::vector<ReceiveData<Client>*> records;
  static SplitScratch& Get() {
    thread_local SplitScratch scratch;
    return scratch;
  }
};
}  // namespace detail

// Returns the new fill level: the number of bytes left at the front of
// `newBuffer`. `totalCount` is the number of valid bytes at its front and
// must not exceed its size. `broken`, when given, is set to whether a length
// of 1 to 3 was met (the frames before it are queued; it and what follows
// stay at the front).
template <class Client>
std::size_t ReadBuffer(std::span<std::uint8_t> newBuffer, std::size_t totalCount,
                       std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv, bool needCode,
                       ReceiveQueue<Client>& queue, bool* broken = nullptr) {
  using Record = ReceiveData<Client>;
  constexpr std::size_t kHeader = WireFormat::TCPDataLen + WireFormat::TCPMsgIdLen;
  assert(totalCount <= newBuffer.size());
  const std::size_t total = std::min(totalCount, newBuffer.size());
  std::uint8_t* const bytes = newBuffer.data();
  if (broken != nullptr) *broken = false;

  // First the frame boundaries (headers only), so that the records can be
  // taken from the pool and queued in one batch each.
  auto& scratch = detail::SplitScratch<Client>::Get();
  scratch.starts.clear();
  std::size_t i = 0;
  while (i < total) {
    if (total - i < kHeader) break;
    const std::int32_t length = ByteOrder::LoadInt32(bytes + i);
    if (length <= 0) {
      ++i;
      continue;
    }
    if (length < WireFormat::TCPMsgIdLen) {
      if (broken != nullptr) *broken = true;
      break;
    }
    const auto body = static_cast<std::size_t>(length);  // id and payload
    if (body > total - i - WireFormat::TCPDataLen) break;
    scratch.starts.push_back(static_cast<std::uint32_t>(i));
    i += WireFormat::TCPDataLen + body;
  }

  if (!scratch.starts.empty()) {
    scratch.records.clear();
    Record::GetMany(scratch.starts.size(), scratch.records);
    std::size_t payloadBytes = 0;
    for (std::size_t k = 0; k < scratch.starts.size(); ++k) {
      const std::uint8_t* frame = bytes + scratch.starts[k];
      const auto body = static_cast<std::size_t>(ByteOrder::LoadInt32(frame));
      const std::span<const std::uint8_t> payload(frame + kHeader, body - WireFormat::TCPMsgIdLen);
      Record* record = scratch.records[k];
      if (needCode && !payload.empty()) {
        record->data = WireFormat::DecryptFromBytes(payload, key, iv);
      } else {
        record->data.emplace(payload.begin(), payload.end());
      }
      record->MsgId = ByteOrder::LoadInt32(frame + WireFormat::TCPDataLen);
      payloadBytes += record->data ? record->data->size() : 0;
    }
    queue.EnqueueMany(scratch.records, payloadBytes);
  }
  if (i > 0 && i < total) std::memmove(bytes, bytes + i, total - i);
  return total - i;
}

// The same over a client's ReassemblyBuffer, whose fill level it updates.
// Returns the new fill level.
template <class Client>
std::size_t ReadBuffer(ReassemblyBuffer& buffer, std::span<const std::uint8_t> key,
                       std::span<const std::uint8_t> iv, bool needCode, ReceiveQueue<Client>& queue,
                       bool* broken = nullptr) {
  buffer.SetFill(ReadBuffer(buffer.data(), buffer.fill(), key, iv, needCode, queue, broken));
  return buffer.fill();
}

}  // namespace vexora
