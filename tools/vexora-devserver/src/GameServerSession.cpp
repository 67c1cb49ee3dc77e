/*
 * Turns a peer's byte stream into frames and reacts to each by counting, answering, echoing or
 * deliberately misbehaving. OnBytes fills buffer_, lets ReadBuffer move complete frames to queue_,
 * and passes each to Handle, which hands command ids on to RunCommand. Replies go out through the
 * weakly held link. Closing takes two steps: Close asks the link, and open_ stays true until the
 * transport calls OnClosed.
 */
#include "vexora/devserver/GameServerSession.h"

#include <algorithm>

#include "vexora/codec/ByteOrder.h"
#include "vexora/devserver/GameServer.h"
#include "vexora/devserver/SessionLink.h"
#include "vexora/net/ReadBuffer.h"
#include "vexora/net/WireFormat.h"

namespace vexora {

namespace {

using Bytes = GameServerSession::Bytes;
using Record = ReceiveData<GameServerSession>;

void AppendInt(Bytes& out, std::int32_t value) {
  const auto bytes = ByteOrder::IntoBytesBigEnd(value);
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// The length field counts the id and the payload but not its own four bytes. A 5-byte payload
// gives a 13-byte frame: length, id, then payload.
Bytes MakeFrame(std::int32_t msgId, std::span<const std::uint8_t> payload) {
  Bytes frame;
  frame.reserve(8 + payload.size());
  AppendInt(frame, static_cast<std::int32_t>(WireFormat::TCPMsgIdLen + payload.size()));
  AppendInt(frame, msgId);
  frame.insert(frame.end(), payload.begin(), payload.end());
  return frame;
}

// Reads the argument at `offset` and advances past it; 0 past the end.
std::int32_t TakeInt(const Bytes& args, std::size_t& offset) {
  // Too few bytes for an integer use up the rest, so offset stays within the data and the callers'
  // subspan(offset) is valid. With 6 bytes, the first call reads bytes 0 to 3; the second returns
  // 0 and moves offset from 4 to 6.
  if (args.size() < offset + 4) {
    offset = args.size();
    return 0;
  }
  const std::int32_t value = ByteOrder::LoadInt32(args.data() + offset);
  offset += 4;
  return value;
}

}  // namespace

const Bytes& GameServerSession::GarbageLengths() {
  static const Bytes garbage = [] {
    Bytes out;
    for (std::int32_t length : {0, -1, 1, 2, 3}) AppendInt(out, length);
    return out;
  }();
  return garbage;
}

GameServerSession::GameServerSession(GameServer& server, int id, std::string peer, std::weak_ptr<SessionLink> link)
    : server_(server), id_(id), peer_(std::move(peer)), link_(std::move(link)) {}

void GameServerSession::OnBytes(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty() && open_.load()) {
    // Complete frames were taken out after the previous append, so no room here means that one
    // unfinished frame fills the buffer.
    const std::span<std::uint8_t> room = buffer_.FreeSpace();
    if (room.empty()) {
      server_.Log("session " + std::to_string(id_) + ": a frame longer than the buffer; closing");
      Close();
      return;
    }
    const std::size_t n = std::min(room.size(), bytes.size());
    buffer_.Append(bytes.first(n));
    bytes = bytes.subspan(n);
    ReadBuffer<GameServerSession>(buffer_, {}, {}, false, queue_);
    Record* record = nullptr;
    while (queue_.TryDequeue(record)) {
      // The id and payload are taken out before Return gives the record up, since Handle runs
      // after it.
      const std::int32_t msgId = record->MsgId;
      Bytes payload = std::move(record->data).value_or(Bytes{});
      Record::Return(record);
      Handle(msgId, std::move(payload));
    }
  }
}

void GameServerSession::OnClosed() {
  if (!open_.exchange(false)) return;
  server_.Note([](GameServerStats& s) { ++s.sessionsClosed; });
  server_.Log("session " + std::to_string(id_) + " closed");
}

void GameServerSession::Handle(std::int32_t msgId, Bytes payload) {
  if (msgId == WireFormat::heartBeatId) {
    server_.Note([](GameServerStats& s) { ++s.heartbeats; });
    if (!server_.silent() && !silent_.load())
      Send(Bytes(WireFormat::heartBeatBytes.begin(), WireFormat::heartBeatBytes.end()));
    return;
  }
  if (msgId == 0) {
    server_.Note([](GameServerStats& s) { ++s.closeFrames; });
    Close();
    return;
  }
  server_.Note([&](GameServerStats& s) { s.frames.push_back({id_, msgId, payload}); });
  // The range test relies on the command ids being consecutive, 9001 to 9005; a command numbered
  // outside it would be echoed instead of run.
  if (msgId >= kPushCommand && msgId <= kGarbageCommand) {
    RunCommand(msgId, payload);
    return;
  }
  Send(MakeFrame(msgId, payload));
}

void GameServerSession::RunCommand(std::int32_t msgId, const Bytes& payload) {
  Bytes args;
  // An empty payload skips decryption and leaves args empty; a push then reads a count of 0 and
  // sends nothing.
  if (!payload.empty()) {
    std::optional<Bytes> plain = server_.Decrypt(payload);
    if (!plain) {
      server_.Log("session " + std::to_string(id_) + ": command " + std::to_string(msgId) +
                  " with an undecryptable payload; ignored");
      return;
    }
    args = std::move(*plain);
  }
  std::size_t offset = 0;
  switch (msgId) {
    case kPushCommand: {
      const std::int32_t count = TakeInt(args, offset);
      const std::int32_t id = TakeInt(args, offset);
      Push(id, std::span(args).subspan(offset), count);
      break;
    }
    case kSilentCommand:
      SetSilent(true);
      break;
    case kCloseMidFrameCommand:
      CloseMidFrame(MakeFrame(kCloseMidFrameCommand, server_.Encrypt(args)));
      break;
    case kByteByByteCommand: {
      const std::int32_t id = TakeInt(args, offset);
      SendByteByByte(MakeFrame(id, server_.Encrypt(std::span(args).subspan(offset))));
      break;
    }
    case kGarbageCommand:
      SendGarbageLengths();
      break;
    default:
      break;
  }
}

void GameServerSession::Send(Bytes bytes) {
  if (bytes.empty()) return;
  if (std::shared_ptr<SessionLink> link = link_.lock()) link->Send(std::move(bytes), {});
}

void GameServerSession::Push(std::int32_t msgId, std::span<const std::uint8_t> plain, int count) {
  if (count <= 0) return;
  // One encrypted frame is repeated and handed over in a single Send, so no other thread's bytes
  // can fall between the copies.
  const Bytes frame = MakeFrame(msgId, server_.Encrypt(plain));
  Bytes all;
  all.reserve(frame.size() * static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) all.insert(all.end(), frame.begin(), frame.end());
  Send(std::move(all));
}

void GameServerSession::SendInPieces(std::span<const std::uint8_t> bytes, std::size_t pieceSize) {
  std::shared_ptr<SessionLink> link = link_.lock();
  if (!link || pieceSize == 0) return;
  for (std::size_t at = 0; at < bytes.size(); at += pieceSize) {
    const std::span<const std::uint8_t> piece = bytes.subspan(at, std::min(pieceSize, bytes.size() - at));
    // The delay counts from the departure of the previous piece, so it stays at 1 ms instead of
    // growing with the position.
    link->Send(Bytes(piece.begin(), piece.end()), std::chrono::milliseconds(at == 0 ? 0 : 1));
  }
}

void GameServerSession::CloseMidFrame(std::span<const std::uint8_t> frame) {
  // The half is rounded down: a frame with no payload is 8 bytes, so only its 4-byte length
  // leaves. Sending comes first because the link closes after what is already queued.
  if (frame.size() >= 2) Send(Bytes(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(frame.size() / 2)));
  Close();
}

void GameServerSession::SendGarbageLengths() { Send(GarbageLengths()); }

void GameServerSession::Close() {
  if (std::shared_ptr<SessionLink> link = link_.lock()) link->Close();
}

}  // namespace vexora
