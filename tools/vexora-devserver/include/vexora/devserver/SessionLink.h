#pragma once
// The transport side of one game-server session: how the session's bytes
// reach its peer. A TCP connection implements it, and so can a KCP one; the
// session (GameServerSession) holds it weakly, so a link that has gone
// simply drops what is sent to it.

#include <chrono>
#include <cstdint>
#include <vector>

namespace vexora {

class SessionLink {
 public:
  virtual ~SessionLink() = default;

  // Queues `bytes` for the peer behind everything queued before. With a
  // `delay`, they leave that long after the previous piece has gone (to
  // dribble a frame out in pieces). Thread-safe.
  virtual void Send(std::vector<std::uint8_t> bytes, std::chrono::milliseconds delay) = 0;

  // Closes the link once everything queued has gone. Thread-safe; closing
  // twice does nothing more.
  virtual void Close() = 0;
};

}  // namespace vexora
