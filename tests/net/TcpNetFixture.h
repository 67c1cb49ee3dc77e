#pragma once
// Test support for the TCP client: a manual clock that knows who sleeps on
// it, an engine whose build settings carry a test key and IV, the test game
// server on a free loopback port, and bounded waits for what other threads
// do.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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
#include "vexora_test/NetKeyEngine.h"
#include "vexora_test/SteppedClock.h"
#include "vexora_test/TempDir.h"

namespace vexora::tcptest {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

// Virtual time for the engine and the heartbeat threads.
using test::SteppedClock;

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
      : clock_(std::make_shared<SteppedClock>()),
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
  SteppedClock& clock() { return *clock_; }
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
    ASSERT_TRUE(clock_->WaitForSleepers(sleepers)) << "heartbeat threads did not settle";
    Frame();
  }

  // A client connected to the test server, seen connected by its Updater.
  // `connected` counts its connected calls.
  std::shared_ptr<TcpNet> Connect(int& connected, const std::string& host = "Net") {
    auto client = TcpNet::NewInstance("127.0.0.1", port(), Host(host), [&connected] { ++connected; });
    EXPECT_TRUE(FramesUntil([&] { return connected > 0; })) << "never connected";
    EXPECT_TRUE(clock_->WaitForSleepers(1)) << "no heartbeat thread";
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
    EngineOptions o;
    o.clock = clock_;
    o.wall_clock = clock_;
    return test::NetKeyEngine(dir_.path(), kKey, kIv, std::move(o));
  }

  test::TempDir dir_;
  std::shared_ptr<SteppedClock> clock_;
  std::unique_ptr<Engine> engine_;
  GameServer server_;
  std::unique_ptr<TcpGameServer> listener_;
};

}  // namespace vexora::tcptest
