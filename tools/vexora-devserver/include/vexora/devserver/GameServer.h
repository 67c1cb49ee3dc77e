#pragma once
// The test game server's core, shared by its transports (TcpGameServer, and
// a KCP listener beside it): the payload key and IV, the sessions, and what
// the peers sent, for tests to wait on and inspect.
//
// Transports open one GameServerSession per peer. Every operation is
// thread-safe. The server must outlive the transports that use it (stop
// them first). It writes nothing to the engine log; lines meant for a
// person go to the optional log sink.

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vexora {

class GameServerSession;
class SessionLink;

// A frame that a peer sent, other than heartbeats and close frames.
struct GameServerFrame {
  int session = 0;
  std::int32_t id = 0;
  std::vector<std::uint8_t> payload;  // as received (ciphertext)
};

struct GameServerStats {
  int sessionsOpened = 0;
  int sessionsClosed = 0;
  int heartbeats = 0;   // heartbeat frames received
  int closeFrames = 0;  // close frames received
  std::vector<GameServerFrame> frames;
};

class GameServer {
 public:
  using Key = std::array<std::uint8_t, 8>;
  using LogSink = std::function<void(std::string_view line)>;

  GameServer(Key key, Key iv, LogSink log = {});
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // ---- transports
  std::shared_ptr<GameServerSession> OpenSession(std::weak_ptr<SessionLink> link, std::string peer);

  // ---- tests and tools
  // Silence: no heartbeat of any session is answered while set.
  void SetSilent(bool silent);
  bool silent() const;

  GameServerStats stats() const;
  // Waits until `done(stats)` holds, at most `timeout`; false on time-out.
  bool WaitFor(const std::function<bool(const GameServerStats&)>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  // The session opened `index`-th (from 0), waiting up to `timeout` for it
  // to open; null on time-out.
  std::shared_ptr<GameServerSession> WaitForSession(int index,
                                                    std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  // Every session opened so far, open or closed, in order of opening.
  std::vector<std::shared_ptr<GameServerSession>> sessions() const;

  // `plain` DES-CBC encrypted with the server's key and IV; empty for empty.
  std::vector<std::uint8_t> Encrypt(std::span<const std::uint8_t> plain) const;
  // The plaintext of `cipher`, or absent (the codec logs the failure).
  std::optional<std::vector<std::uint8_t>> Decrypt(std::span<const std::uint8_t> cipher) const;

  void Log(std::string_view line) const;

 private:
  friend class GameServerSession;
  // Applies `change` to the stats under the lock and wakes the waiters.
  void Note(const std::function<void(GameServerStats&)>& change);

  const Key key_;
  const Key iv_;
  const LogSink log_;
  std::atomic<bool> silent_{false};

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  GameServerStats stats_;
  std::vector<std::shared_ptr<GameServerSession>> sessions_;
};

}  // namespace vexora
