#pragma once
// Test support for the TCP client: a manual clock that knows who sleeps on
// it, an engine whose build settings carry a test key and IV, the test game
// server on a free loopback port, and bounded waits for what other threads
// do.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "vexora/codec/Des.h"
#include "vexora/core/Engine.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/LogCapture.h"
#include "vexora/devserver/GameServer.h"
#include "vexora/devserver/GameServerSession.h"
#include "vexora/devserver/TcpGameServer.h"
#include "vexora/net/TcpNet.h"
#include "vexora_test/TempDir.h"

namespace vexora::tcptest {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

// Virtual time for the engine and the heartbeat threads, which also counts
// its sleepers: after Advance, a test waits until every sleeping thread has
// handled the step and gone back to sleep, so heartbeats leave at exact
// virtual seconds whatever the real scheduling.
class SleeperClock final : public Clock, public WallClock {
 public:
  static constexpr std::int64_t kUnixOrigin = 1'700'000'000'000;

  double Now() const override {
    std::lock_guard lock(mutex_);
    return now_;
  }
  std::int64_t UnixMillis() const override {
    std::lock_guard lock(mutex_);
    return kUnixOrigin + static_cast<std::int64_t>(now_ * 1000.0 + 0.5);
  }
  bool SleepUntil(double deadline, std::stop_token stop) override {
    std::unique_lock lock(mutex_);
    const auto me = sleepers_.insert(deadline);
    changed_.notify_all();
    changed_.wait(lock, stop, [&] { return now_ >= deadline; });
    sleepers_.erase(me);
    changed_.notify_all();
    return !stop.stop_requested();
  }

  void Advance(double seconds) {
    {
      std::lock_guard lock(mutex_);
      now_ += seconds;
    }
    changed_.notify_all();
  }

  // Waits until exactly `count` threads sleep, each with its deadline still
  // ahead. False after `timeout` of real time.
  bool Settle(std::size_t count, std::chrono::milliseconds timeout = 10s) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
      if (sleepers_.size() != count) return false;
      for (double d : sleepers_)
        if (d <= now_) return false;
      return true;
    });
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable_any changed_;
  std::multiset<double> sleepers_;
  double now_ = 0;
};

inline Bytes BytesOf(std::string_view text) { return {text.begin(), text.end()}; }
inline std::string TextOf(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

inline void AppendInt(Bytes& out, std::int32_t value) {
  const auto b = WireFormat::IntoBytesBigEnd(value);
  out.insert(out.end(), b.begin(), b.end());
}

// A frame as either side writes it: length, id, payload as given.
inline Bytes RawFrame(std::int32_t id, const Bytes& payload) {
  Bytes out;
  AppendInt(out, static_cast<std::int32_t>(4 + payload.size()));
  AppendInt(out, id);
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

// What the handlers of a test received, in order.
struct Received {
  std::int32_t id;
  std::optional<std::string> text;  // absent when the payload was
  bool operator==(const Received&) const = default;
};

inline void PrintTo(const Received& r, std::ostream* os) {
  *os << "{" << r.id << ", " << (r.text ? "\"" + *r.text + "\"" : std::string("absent")) << "}";
}

class TcpNetFixture : public ::testing::Test {
 public:
  static constexpr const char* kKey = "Vx0rTcp1";
  static constexpr const char* kIv = "tcpIV-07";

  TcpNetFixture()
      : clock_(std::make_shared<SleeperClock>()),
        engine_(MakeEngine()),
        server_(Key8(kKey), Key8(kIv)),
        listener_(std::make_unique<TcpGameServer>(server_)) {
    TcpNet::onBackEnd = false;
  }
  ~TcpNetFixture() override {
    // The clients go with the engine's objects, before the server.
    engine_.reset();
    listener_->Stop();
    TcpNet::onBackEnd = false;
  }

  std::uint16_t port() const { return listener_->port(); }
  SleeperClock& clock() { return *clock_; }
  Engine& engine() { return *engine_; }
  GameServer& server() { return server_; }

  Transform* Host(const std::string& name = "Net") { return GameObject::Create(name)->transform(); }

  // One frame without moving virtual time.
  void Frame() { engine_->Tick(); }
  // Frames until `done` holds; false after `timeout` of real time.
  bool FramesUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Frame();
      std::this_thread::sleep_for(200us);
    }
    return true;
  }
  // One virtual second: advance, wait until the `sleepers` heartbeat
  // threads have handled it, run one frame.
  void Second(std::size_t sleepers = 1) {
    clock_->Advance(1.0);
    ASSERT_TRUE(clock_->Settle(sleepers)) << "heartbeat threads did not settle";
    Frame();
  }

  // A client connected to the test server, seen connected by its Updater.
  // `connected` counts its connected calls.
  std::shared_ptr<TcpNet> Connect(int& connected, const std::string& host = "Net") {
    auto client = TcpNet::NewInstance("127.0.0.1", port(), Host(host), [&connected] { ++connected; });
    EXPECT_TRUE(FramesUntil([&] { return connected > 0; })) << "never connected";
    EXPECT_TRUE(clock_->Settle(1)) << "no heartbeat thread";
    return client;
  }

  // Records what the client's handlers for `ids` receive into `into`.
  static void Record(TcpNet& client, std::initializer_list<std::int32_t> ids, std::vector<Received>& into) {
    for (std::int32_t id : ids)
      client.RegistFunc(id, [id, &into](std::optional<Bytes> data) {
        into.push_back({id, data ? std::optional<std::string>(TextOf(*data)) : std::nullopt});
      });
  }

  static Bytes Key() { return BytesOf(kKey); }
  static Bytes Iv() { return BytesOf(kIv); }
  static Bytes Encrypt(std::string_view plain) { return Des::Encrypt(BytesOf(plain), Key(), Iv()).value(); }
  // A frame whose payload is `plain` encrypted, as the scripts or the server build it.
  static Bytes CipherFrame(std::int32_t id, std::string_view plain) { return RawFrame(id, Encrypt(plain)); }

  LogCapture log_;

 private:
  static GameServer::Key Key8(const char* text) {
    GameServer::Key key{};
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(text[i]);
    return key;
  }
  std::unique_ptr<Engine> MakeEngine() {
    const auto file = dir_ / "BuildSettings.json";
    std::ofstream(file) << R"({"NetKey":")" << kKey << R"(","NetIV":")" << kIv << R"("})";
    EngineOptions o;
    o.clock = clock_;
    o.wall_clock = clock_;
    o.settings_file = file;
    return std::make_unique<Engine>(std::move(o));
  }

  test::TempDir dir_;
  std::shared_ptr<SleeperClock> clock_;
  std::unique_ptr<Engine> engine_;
  GameServer server_;
  std::unique_ptr<TcpGameServer> listener_;
};

}  // namespace vexora::tcptest
