#pragma once
// A transport that accepts peers for a GameServer (TCP now; KCP beside it):
// what the devserver tool keeps running and prints.

#include <cstdint>
#include <string>

namespace vexora {

class GameServerListener {
 public:
  virtual ~GameServerListener() = default;

  // "tcp", "kcp".
  virtual std::string protocol() const = 0;
  // The bound address and port (the real port when 0 was asked for).
  virtual std::string host() const = 0;
  virtual std::uint16_t port() const = 0;

  // Stops accepting, closes every connection and ends the transport's
  // threads. Idempotent; the destructor stops too.
  virtual void Stop() = 0;
};

}  // namespace vexora
