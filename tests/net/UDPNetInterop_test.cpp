// UDPNet against an independent KCP implementation: the Go echo peer of
// tests/kcp/interop (kcp-go, no cipher, no FEC, stream mode, the client's
// link settings) on 127.0.0.1. Every frame goes out through UDPNet's send
// path, comes back through its receive thread and splitter, and reaches
// the handler decrypted. The peer is a real process, so the engine runs on
// the real clock here; every wait is bounded.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UDPNetFixture.h"
#include "vexora/core/Engine.h"
#include "vexora/core/GameObject.h"
#include "vexora/net/UDPNet.h"
#include "vexora_test/GoKcpPeer.h"
#include "vexora_test/NetKeyEngine.h"
#include "vexora_test/TempDir.h"

namespace vexora::udptest {
namespace {

#ifdef VEXORA_KCP_PEER
constexpr const char* kPeerPath = VEXORA_KCP_PEER;
#else
constexpr const char* kPeerPath = nullptr;
#endif

class UDPNetInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (kPeerPath == nullptr) GTEST_SKIP() << "go or Debian's kcp-go sources were not found at configure time";
    ASSERT_TRUE(std::filesystem::exists(kPeerPath)) << "the Go peer was not built: " << kPeerPath;
    ASSERT_EQ(peer_.Start(kPeerPath), "");

    // The real clock.
    engine_ = test::NetKeyEngine(dir_.path(), UDPNetFixture::kKey, UDPNetFixture::kIv);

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
  test::GoKcpPeer peer_;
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
