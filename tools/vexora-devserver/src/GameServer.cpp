/*
 * Keeps what the sessions of the test server share: the session list, the statistics, the payload
 * key and IV, and the log sink. Transports open sessions here, and sessions report back through
 * Note and Log. mutex_ guards the list and the statistics; a change to either is followed by a
 * notification on changed_, which wakes threads blocked in WaitFor or WaitForSession.
 */
#include "vexora/devserver/GameServer.h"

#include "vexora/codec/Des.h"
#include "vexora/devserver/GameServerSession.h"

namespace vexora {

GameServer::GameServer(Key key, Key iv, LogSink log) : key_(key), iv_(iv), log_(std::move(log)) {}

GameServer::~GameServer() = default;

std::shared_ptr<GameServerSession> GameServer::OpenSession(std::weak_ptr<SessionLink> link, std::string peer) {
  std::shared_ptr<GameServerSession> session;
  {
    std::lock_guard lock(mutex_);
    // The id is the list size read under the same lock as the push, so the first session is 0 and
    // an id is also the index that WaitForSession looks up.
    session = std::make_shared<GameServerSession>(*this, static_cast<int>(sessions_.size()), peer, std::move(link));
    sessions_.push_back(session);
    ++stats_.sessionsOpened;
  }
  changed_.notify_all();
  Log("session " + std::to_string(session->id()) + " opened from " + peer);
  return session;
}

void GameServer::SetSilent(bool silent) { silent_.store(silent); }
bool GameServer::silent() const { return silent_.load(); }

GameServerStats GameServer::stats() const {
  std::lock_guard lock(mutex_);
  return stats_;
}

bool GameServer::WaitFor(const std::function<bool(const GameServerStats&)>& done,
                         std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // The predicate runs with mutex_ held, so it must judge by its argument alone; calling stats()
  // from it would lock the mutex twice.
  return changed_.wait_for(lock, timeout, [&] { return done(stats_); });
}

std::shared_ptr<GameServerSession> GameServer::WaitForSession(int index, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  if (!changed_.wait_for(lock, timeout, [&] { return static_cast<int>(sessions_.size()) > index; })) return nullptr;
  return sessions_[static_cast<std::size_t>(index)];
}

std::vector<std::shared_ptr<GameServerSession>> GameServer::sessions() const {
  std::lock_guard lock(mutex_);
  return sessions_;
}

std::vector<std::uint8_t> GameServer::Encrypt(std::span<const std::uint8_t> plain) const {
  if (plain.empty()) return {};
  // Cannot fail with 8-byte key and IV.
  return Des::Encrypt(plain, key_, iv_).value_or(std::vector<std::uint8_t>{});
}

std::optional<std::vector<std::uint8_t>> GameServer::Decrypt(std::span<const std::uint8_t> cipher) const {
  return Des::Decrypt(cipher, key_, iv_);
}

void GameServer::Log(std::string_view line) const {
  if (log_) log_(line);
}

void GameServer::Note(const std::function<void(GameServerStats&)>& change) {
  {
    std::lock_guard lock(mutex_);
    change(stats_);
  }
  changed_.notify_all();
}

}  // namespace vexora
