// UDPNet against an independent KCP implementation: the Go echo peer of
// tests/kcp/interop (kcp-go, no cipher, no FEC, stream mode, the client's
// link settings) on 127.0.0.1. Every frame goes out through UDPNet's send
// path, comes back through its receive thread and splitter, and reaches
// the handler decrypted. The peer is a real process, so the engine runs on
// the real clock here; every wait is bounded.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UDPNetFixture.h"
#include "vexora/core/Engine.h"
#include "vexora/core/GameObject.h"
#include "vexora/net/UDPNet.h"
#include "vexora_test/TempDir.h"

extern char** environ;

namespace vexora::udptest {
namespace {

#ifdef VEXORA_KCP_PEER
constexpr const char* kPeerPath = VEXORA_KCP_PEER;
#else
constexpr const char* kPeerPath = nullptr;
#endif

// The echo peer, with pipes on its standard input and output. It prints
// its address on one line and exits when its input closes; the destructor
// also kills and reaps it.
class EchoPeer {
 public:
  EchoPeer() = default;
  EchoPeer(const EchoPeer&) = delete;
  EchoPeer& operator=(const EchoPeer&) = delete;
  ~EchoPeer() {
    if (toPeer_ >= 0) close(toPeer_);
    if (fromPeer_ >= 0) close(fromPeer_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // Empty on success, else the reason.
  std::string Start(const char* path) {
    int in[2];
    int out[2];
    if (pipe2(in, O_CLOEXEC) != 0) return "pipe failed";
    if (pipe2(out, O_CLOEXEC) != 0) {
      close(in[0]);
      close(in[1]);
      return "pipe failed";
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::string arg0 = path;
    std::string arg1 = "127.0.0.1:0";
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    const int rc = posix_spawn(&pid_, path, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    toPeer_ = in[1];
    fromPeer_ = out[0];
    if (rc != 0) {
      pid_ = -1;
      return std::string("cannot start the peer: ") + std::strerror(rc);
    }
    std::string line;
    const auto deadline = RealClock::now() + std::chrono::seconds(10);
    while (line.find('\n') == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - RealClock::now()).count();
      if (left <= 0) return "the peer did not report its address";
      pollfd p{fromPeer_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      char buf[128];
      const ssize_t n = read(fromPeer_, buf, sizeof buf);
      if (n <= 0) return "the peer exited before reporting its address";
      line.append(buf, static_cast<std::size_t>(n));
    }
    const auto colon = line.rfind(':');
    port_ = colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1);
    if (port_ <= 0 || port_ > 65535) return "unexpected address line: " + line;
    return {};
  }

  int port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int toPeer_ = -1;
  int fromPeer_ = -1;
  int port_ = 0;
};

Bytes Pattern(std::size_t size, std::uint32_t seed) {
  Bytes b(size);
  std::uint32_t x = seed * 2654435761u + 7;
  for (auto& v : b) {
    x = x * 1664525u + 1013904223u;
    v = static_cast<std::uint8_t>(x >> 24);
  }
  return b;
}

class UDPNetInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (kPeerPath == nullptr) GTEST_SKIP() << "go or Debian's kcp-go sources were not found at configure time";
    ASSERT_TRUE(std::filesystem::exists(kPeerPath)) << "the Go peer was not built: " << kPeerPath;
    ASSERT_EQ(peer_.Start(kPeerPath), "");

    const auto file = dir_ / "BuildSettings.json";
    std::ofstream(file) << R"({"NetKey":")" << UDPNetFixture::kKey << R"(","NetIV":")" << UDPNetFixture::kIv
                        << R"("})";
    EngineOptions o;  // the real clock
    o.settings_file = file;
    engine_ = std::make_unique<Engine>(std::move(o));

    udp_ = UDPNet::NewInstance("127.0.0.1", peer_.port(), GameObject::Create("Net")->transform(), nullptr);
    udp_->OnDisconnected([this] { ++disconnects_; });
    udp_->RegisterFunc(kId, [this](std::optional<Bytes> data) { received_.push_back(std::move(data)); });
  }
  void TearDown() override {
    udp_.reset();
    engine_.reset();
  }

  // Frames until `count` messages arrived, at most 20 s.
  bool WaitForMessages(std::size_t count) {
    return Eventually([&] { return received_.size() >= count; }, [&] { engine_->Tick(); },
                      std::chrono::seconds(20));
  }

  static constexpr std::int32_t kId = 4242;
  test::TempDir dir_;
  EchoPeer peer_;
  std::unique_ptr<Engine> engine_;
  std::shared_ptr<UDPNet> udp_;
  std::vector<std::optional<Bytes>> received_;
  int disconnects_ = 0;
  LogCapture log_;
};

TEST_F(UDPNetInterop, FramesFromOneByteTo300KBOfPayloadComeBackWhole) {
  for (const std::size_t size : {1, 2, 1199, 1200, 1201, 1375, 1376, 1377, 4096, 65536, 300000}) {
    SCOPED_TRACE(std::to_string(size) + " bytes of plaintext");
    received_.clear();
    const Bytes plain = Pattern(size, static_cast<std::uint32_t>(size));
    udp_->SendDataToServer(UDPNetFixture::CipherFrame(kId, plain));
    ASSERT_TRUE(WaitForMessages(1));
    engine_->Tick();
    ASSERT_EQ(received_.size(), 1u);
    ASSERT_TRUE(received_[0].has_value());
    EXPECT_TRUE(*received_[0] == plain) << "echo differs";
  }
  EXPECT_EQ(disconnects_, 0);
  EXPECT_TRUE(udp_->IsConnected());
}

TEST_F(UDPNetInterop, ManySmallFramesShareSegmentsAndKeepTheirOrder) {
  std::vector<std::optional<Bytes>> sent;
  for (std::size_t i = 1; i <= 300; ++i) {
    const Bytes plain = Pattern(i, static_cast<std::uint32_t>(i));
    udp_->SendDataToServer(UDPNetFixture::CipherFrame(kId, plain));
    sent.emplace_back(plain);
  }
  ASSERT_TRUE(WaitForMessages(sent.size()));
  engine_->Tick();
  EXPECT_TRUE(received_ == sent);
  EXPECT_EQ(disconnects_, 0);
}

}  // namespace
}  // namespace vexora::udptest
