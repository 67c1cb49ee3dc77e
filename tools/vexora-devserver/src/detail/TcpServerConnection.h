#pragma once
// One accepted TCP peer of the test game server: the SessionLink of its
// session. Lives as long as one of its operations is outstanding (or a
// reference is held); everything but Send and Close runs on the server's
// I/O thread.

#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "vexora/devserver/SessionLink.h"

namespace vexora {

class GameServerSession;

namespace detail {

class TcpServerConnection final : public SessionLink, public std::enable_shared_from_this<TcpServerConnection> {
 public:
  explicit TcpServerConnection(asio::ip::tcp::socket socket);

  // Gives the connection its session and starts reading. I/O thread.
  void Start(std::shared_ptr<GameServerSession> session);
  // Closes at once, dropping what is queued. I/O thread.
  void Abort();

  void Send(std::vector<std::uint8_t> bytes, std::chrono::milliseconds delay) override;
  void Close() override;

 private:
  struct Piece {
    std::vector<std::uint8_t> bytes;
    std::chrono::milliseconds delay;
  };

  void Read();
  void WriteNext();
  void Write();
  void Finish();

  asio::ip::tcp::socket socket_;
  asio::steady_timer timer_;
  std::shared_ptr<GameServerSession> session_;
  std::array<std::uint8_t, 64 * 1024> input_{};
  std::deque<Piece> outbox_;
  bool writing_ = false;
  bool closeWhenSent_ = false;
  bool finished_ = false;
};

}  // namespace detail
}  // namespace vexora
