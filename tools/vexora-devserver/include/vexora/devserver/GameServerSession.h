#pragma once
// One peer of the test game server, independent of the transport that
// carries it. The transport feeds received bytes to OnBytes (from its own
// thread, one call at a time) and reports the end with OnClosed; the session
// answers through its SessionLink.
//
// Received bytes are cut into frames by the clients' own splitter rules
// (ReadBuffer, over a buffer of the same size). Then, per frame:
//   id 10 (heartbeat)  counted; answered with the heartbeat frame unless the
//                      server or this session is silent
//   id 0 (close)       counted; the session closes
//   a command id       run (below); payload DES-encrypted with the server's
//                      key and IV, empty for no arguments
//   any other id       recorded and echoed back unchanged
// A peer whose frame cannot fit in the buffer is closed.
//
// Commands, so that a client (or a black-box script) can ask for
// misbehaviour; arguments are 32-bit integers, least significant byte
// first, followed by bytes:
//   kPushCommand          count, id, plaintext: push `count` frames
//   kSilentCommand        stop answering heartbeats
//   kCloseMidFrameCommand plaintext: send half of a frame, then close
//   kByteByByteCommand    id, plaintext: send one frame a byte at a time
//   kGarbageCommand       send length fields that start no frame
// Pushed payloads are encrypted with the server's key and IV; an empty
// plaintext gives an empty payload.
//
// The operations below may be called from any thread; what they send
// leaves in call order.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "vexora/net/ReassemblyBuffer.h"
#include "vexora/net/ReceiveQueue.h"

namespace vexora {

class GameServer;
class SessionLink;

class GameServerSession {
 public:
  using Bytes = std::vector<std::uint8_t>;

  static constexpr std::int32_t kPushCommand = 9001;
  static constexpr std::int32_t kSilentCommand = 9002;
  static constexpr std::int32_t kCloseMidFrameCommand = 9003;
  static constexpr std::int32_t kByteByByteCommand = 9004;
  static constexpr std::int32_t kGarbageCommand = 9005;

  // The length fields of SendGarbageLengths: 0, -1, 1, 2, 3.
  static const Bytes& GarbageLengths();

  // Made by GameServer::OpenSession; `server` must outlive the session's
  // transport.
  GameServerSession(GameServer& server, int id, std::string peer, std::weak_ptr<SessionLink> link);
  GameServerSession(const GameServerSession&) = delete;
  GameServerSession& operator=(const GameServerSession&) = delete;

  // ---- the transport's side (its thread, one call at a time)
  void OnBytes(std::span<const std::uint8_t> bytes);
  void OnClosed();

  // ---- any thread
  // The 0-based number of the session, in order of opening.
  int id() const { return id_; }
  const std::string& peer() const { return peer_; }
  bool isOpen() const { return open_.load(); }

  // Sends raw bytes.
  void Send(Bytes bytes);
  // `count` frames of `msgId` whose payload is `plain` encrypted.
  void Push(std::int32_t msgId, std::span<const std::uint8_t> plain, int count = 1);
  // `bytes` in pieces of `pieceSize` (the last may be shorter), a
  // millisecond apart.
  void SendInPieces(std::span<const std::uint8_t> bytes, std::size_t pieceSize);
  // One frame, a byte at a time, a millisecond apart.
  void SendByteByByte(std::span<const std::uint8_t> frame) { SendInPieces(frame, 1); }
  // The first half of `frame` (at least one byte, never all), then closes.
  void CloseMidFrame(std::span<const std::uint8_t> frame);
  void SendGarbageLengths();
  // A silent session answers no heartbeat.
  void SetSilent(bool silent) { silent_.store(silent); }
  void Close();

 private:
  void Handle(std::int32_t msgId, Bytes payload);
  void RunCommand(std::int32_t msgId, const Bytes& payload);

  GameServer& server_;
  const int id_;
  const std::string peer_;
  const std::weak_ptr<SessionLink> link_;
  std::atomic<bool> open_{true};
  std::atomic<bool> silent_{false};

  // The transport's thread only.
  ReassemblyBuffer buffer_;
  ReceiveQueue<GameServerSession> queue_;
};

}  // namespace vexora
