#pragma once
// The test game server's TCP transport: accepts peers on one address and
// port and gives each a GameServerSession of `server`. One I/O thread runs
// every socket; received bytes go to the session on that thread, in order.

#include <cstdint>
#include <memory>
#include <string>

#include "vexora/devserver/GameServerListener.h"

namespace vexora {

class GameServer;

class TcpGameServer final : public GameServerListener {
 public:
  // Listens at once on `host` (a numeric address) and `port` (0: a free
  // one). Throws std::system_error when it cannot. `server` must outlive
  // this object.
  explicit TcpGameServer(GameServer& server, const std::string& host = "127.0.0.1", std::uint16_t port = 0);
  ~TcpGameServer() override;
  TcpGameServer(const TcpGameServer&) = delete;
  TcpGameServer& operator=(const TcpGameServer&) = delete;

  std::string protocol() const override { return "tcp"; }
  std::string host() const override;
  std::uint16_t port() const override;
  void Stop() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vexora
