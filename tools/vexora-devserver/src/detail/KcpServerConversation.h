#pragma once
// One KCP conversation of the test game server, and the SessionLink of the
// session it carries. The server's I/O thread owns the KCP state; Send and
// Close may come from any thread and only queue work for that thread.

#include <sys/socket.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "vexora/devserver/SessionLink.h"
#include "vexora/kcp/KcpSession.h"

namespace vexora {
class GameServerSession;
}

namespace vexora::detail {

class KcpServerConversation final : public SessionLink {
 public:
  using SteadyClock = std::chrono::steady_clock;

  // `fd` is the server's socket, `peer` the address that opened the
  // conversation; `wake` tells the I/O thread that work was queued.
  KcpServerConversation(std::uint32_t conv, int fd, const sockaddr_storage& peer, socklen_t peerLen,
                        std::function<void()> wake, std::uint32_t nowMs);

  // ---- any thread
  void Send(std::vector<std::uint8_t> bytes, std::chrono::milliseconds delay) override;
  void Close() override;

  // ---- the I/O thread
  // One datagram of this conversation, acknowledged at once.
  void Input(std::span<const std::uint8_t> datagram, std::uint32_t nowMs);
  // Hands queued pieces that are due to KCP, runs its timers and returns the
  // bytes received since the last call.
  std::vector<std::uint8_t> Pump(SteadyClock::time_point now, std::uint32_t nowMs);
  // When Pump should run next (at the latest).
  SteadyClock::time_point NextWake(SteadyClock::time_point now, std::uint32_t nowMs) const;
  // Close was asked, everything queued has been handed over and the peer
  // acknowledged it, or the grace period is over.
  bool Finished(SteadyClock::time_point now) const;

  std::shared_ptr<GameServerSession> session;

 private:
  struct Piece {
    std::vector<std::uint8_t> bytes;
    std::chrono::milliseconds delay;
  };

  void Output(std::span<const std::uint8_t> datagram) const;

  const int fd_;
  const sockaddr_storage peer_;
  const socklen_t peerLen_;
  const std::function<void()> wake_;

  mutable std::mutex mutex_;  // guards pending_ and closeAsked_
  std::deque<Piece> pending_;
  bool closeAsked_ = false;

  // The I/O thread only.
  KcpSession kcp_;
  SteadyClock::time_point lastPieceAt_{};
  std::optional<SteadyClock::time_point> drainedAt_;
};

}  // namespace vexora::detail
