#pragma once
// Test support for the reliable-UDP client: a manual clock that knows who
// sleeps on it, an engine whose build settings carry a test key and IV, and
// helpers that wait, for a bounded real time, for what other threads do.

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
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
#include "vexora/net/UDPNet.h"
#include "vexora/net/WireFormat.h"
#include "vexora_test/NetKeyEngine.h"
#include "vexora_test/SteppedClock.h"
#include "vexora_test/TempDir.h"

namespace vexora::udptest {

using Bytes = std::vector<std::uint8_t>;
using RealClock = std::chrono::steady_clock;

// Virtual time for the engine and the heartbeat threads.
using test::SteppedClock;

inline Bytes BytesOf(std::string_view s) { return {s.begin(), s.end()}; }

// `size` bytes of a pseudo-random pattern fixed by `seed`.
inline Bytes Pattern(std::size_t size, std::uint32_t seed) {
  Bytes b(size);
  std::uint32_t x = seed * 2654435761u + 1;
  for (auto& v : b) {
    x = x * 1664525u + 1013904223u;
    v = static_cast<std::uint8_t>(x >> 24);
  }
  return b;
}

// A frame as either side writes it: length, id, payload as given.
inline Bytes Frame(std::int32_t id, const Bytes& payload) {
  Bytes out;
  const auto length = WireFormat::IntoBytesBigEnd(static_cast<std::int32_t>(4 + payload.size()));
  const auto msgId = WireFormat::IntoBytesBigEnd(id);
  out.insert(out.end(), length.begin(), length.end());
  out.insert(out.end(), msgId.begin(), msgId.end());
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

// Polls `done` for up to `timeout` of real time, running `pump` between
// polls (typically one engine frame). True once `done` holds.
inline bool Eventually(const std::function<bool()>& done, const std::function<void()>& pump,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  const auto deadline = RealClock::now() + timeout;
  while (!done()) {
    if (RealClock::now() > deadline) return false;
    pump();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

// An engine on a SteppedClock whose build settings hold a test key and IV.
class UDPNetFixture : public ::testing::Test {
 public:
  static constexpr const char* kKey = "kcpTest1";
  static constexpr const char* kIv = "kcpIV-02";

  UDPNetFixture() : clock_(std::make_shared<SteppedClock>()) {
    EngineOptions o;
    o.clock = clock_;
    o.wall_clock = clock_;
    engine_ = test::NetKeyEngine(dir_.path(), kKey, kIv, std::move(o));
  }
  ~UDPNetFixture() override { engine_.reset(); }

  // Advances virtual time, then runs one frame.
  void Step(double seconds = 0.02) {
    clock_->Advance(seconds);
    engine_->Tick();
  }
  // Frames of `seconds` of virtual time each until `done` holds, or false
  // after `timeout` of real time.
  bool StepUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10),
                 double seconds = 0.02) {
    return Eventually(done, [this, seconds] { Step(seconds); }, timeout);
  }

  static Bytes Key() { return BytesOf(kKey); }
  static Bytes Iv() { return BytesOf(kIv); }
  static Bytes Encrypt(const Bytes& plain) { return Des::Encrypt(plain, Key(), Iv()).value(); }
  // A frame with `plain` encrypted, as the server sends it.
  static Bytes CipherFrame(std::int32_t id, const Bytes& plain) { return Frame(id, Encrypt(plain)); }

  Transform* Host(const std::string& name = "Net") { return GameObject::Create(name)->transform(); }

  SteppedClock& clock() { return *clock_; }
  Engine& engine() { return *engine_; }

  LogCapture log_;

 private:
  test::TempDir dir_;
  std::shared_ptr<SteppedClock> clock_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace vexora::udptest
