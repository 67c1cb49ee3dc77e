#pragma once
// The test game server's KCP transport: one UDP socket on one address and
// port, one KCP conversation per peer address and conversation number, each
// carrying a GameServerSession of `server`. The client chooses the
// conversation number; the first valid datagram of an unknown conversation
// opens it. Every conversation uses the client's link settings (stream
// mode, no-delay off with a 30 ms interval, fast resend after 2, no
// congestion window, MTU 1400, windows of 32, every send flushed and every
// datagram acknowledged at once).
//
// One I/O thread reads the socket, runs the KCP timers, hands received bytes
// to the sessions in order and sends what they queued (from any thread).
// KCP has no close of its own: a session that closes is forgotten once what
// it queued has been acknowledged (or after a grace period), and later
// datagrams of its conversation are ignored, so the peer sees silence.

#include <cstdint>
#include <memory>
#include <string>

#include "vexora/devserver/GameServerListener.h"

namespace vexora {

class GameServer;

class KcpGameServer final : public GameServerListener {
 public:
  // Binds `host` (a numeric address) and `port` (0: a free one) at once and
  // starts the I/O thread. Throws std::system_error when it cannot bind.
  // `server` must outlive this object.
  explicit KcpGameServer(GameServer& server, const std::string& host = "127.0.0.1", std::uint16_t port = 0);
  ~KcpGameServer() override;
  KcpGameServer(const KcpGameServer&) = delete;
  KcpGameServer& operator=(const KcpGameServer&) = delete;

  std::string protocol() const override { return "kcp"; }
  std::string host() const override;
  std::uint16_t port() const override;
  // Ends the I/O thread and closes every session (OnClosed) and the socket.
  void Stop() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vexora
