// Our KcpSession against an independent KCP implementation: a Go echo peer
// (tests/kcp/interop/peer.go) on 127.0.0.1, driven over a real UDP socket
// with the game client's link settings. Time is the real clock here, since
// the peer is a real process; every wait is bounded by a deadline.

#include "vexora/kcp/KcpSession.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "vexora_test/GoKcpPeer.h"

namespace vexora {
namespace {

using Bytes = std::vector<std::uint8_t>;
using SteadyClock = std::chrono::steady_clock;

#ifdef VEXORA_KCP_PEER
constexpr const char* kPeerPath = VEXORA_KCP_PEER;
#else
// A null path makes SetUp skip each test instead of failing it.
constexpr const char* kPeerPath = nullptr;
#endif

// Owns one non-blocking UDP descriptor and closes it on destruction; copying is deleted because
// two owners would close it twice.
class UdpSocket {
 public:
  UdpSocket() : fd_(socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {}
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;
  ~UdpSocket() {
    if (fd_ >= 0) close(fd_);
  }
  // Connecting a UDP socket sends nothing. It fixes the destination, so plain send and recv work,
  // and limits reception to datagrams from that address. A descriptor that failed to open is
  // reported here as false.
  bool Connect(int port) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return fd_ >= 0 && connect(fd_, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0;
  }
  int fd() const { return fd_; }

 private:
  int fd_;
};

// Keeps the low 32 bits of the millisecond count, which wrap about every 49.7 days. Flush and
// Update must both be given this clock.
std::uint32_t NowMs() {
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now().time_since_epoch()).count());
}

// The same size and seed give the same bytes on every run, so a failing frame can be reproduced.
Bytes Pattern(std::size_t size, std::uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes b(size);
  for (auto& x : b) x = static_cast<std::uint8_t>(rng());
  return b;
}

class KcpInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (kPeerPath == nullptr) GTEST_SKIP() << "go or Debian's kcp-go sources were not found at configure time";
    const std::string failed = peer_.Start(kPeerPath, std::chrono::seconds(5));
    ASSERT_EQ(failed, "");
    ASSERT_TRUE(socket_.Connect(peer_.port()));

    std::mt19937 rng(std::random_device{}());
    // A fresh non-zero conversation number for each test, at most 2^31 - 2, so it also fits a
    // signed 32-bit integer.
    const auto conv = std::uniform_int_distribution<std::uint32_t>(1, 2147483646)(rng);
    session_ = std::make_unique<KcpSession>(conv, [this](std::span<const std::uint8_t> d) {
      // A failed send is only counted, because this runs inside the session's own calls; the test
      // body checks the count afterwards.
      if (send(socket_.fd(), d.data(), d.size(), 0) < 0) ++sendErrors_;
    });
    session_->NoDelay(0, 30, 2, 1);
    session_->WndSize(32, 32);
    session_->SetMtu(1400);
    // Stream mode also lifts the limit on message size: 300000 bytes need 219 segments of 1376,
    // far more than the window of 32.
    session_->SetStreamMode(true);
  }

  // One round of the client's loop: wait briefly for datagrams, feed them
  // in and acknowledge at once, advance the timers, read the stream.
  void Pump(Bytes& received) {
    pollfd p{socket_.fd(), POLLIN, 0};
    // Waits at most 2 ms, so the timers below still advance when nothing arrives. The result can
    // be ignored because recv does not block.
    poll(&p, 1, 2);
    bool any = false;
    std::uint8_t datagram[65536];
    // Drains the socket until recv returns -1 for an empty queue. The buffer is larger than any
    // UDP payload, so no datagram is cut short.
    for (ssize_t n; (n = recv(socket_.fd(), datagram, sizeof datagram, 0)) > 0;) {
      if (session_->Input(std::span<const std::uint8_t>(datagram, static_cast<std::size_t>(n))) != KcpSession::kOk) {
        ++inputErrors_;
      }
      any = true;
    }
    // One flush after the whole batch sends its acknowledgements together, without waiting for the
    // 30 ms update interval.
    if (any) session_->Flush(NowMs());
    session_->Update(NowMs());
    std::uint8_t chunk[1200];
    for (int n = session_->Recv(chunk); n > 0; n = session_->Recv(chunk)) {
      received.insert(received.end(), chunk, chunk + n);
    }
  }

  // Sends `bytes` and waits (a few seconds at most) for as many to come back.
  Bytes RoundTrip(const Bytes& bytes) {
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // On a time-out the bytes received so far are returned, and the caller's size check fails.
    EXPECT_EQ(session_->Send(bytes), static_cast<int>(bytes.size()));
    session_->Flush(NowMs());
    Bytes received;
    const auto deadline = SteadyClock::now() + std::chrono::seconds(5);
    while (received.size() < bytes.size() && SteadyClock::now() < deadline) Pump(received);
    return received;
  }

  // Members are destroyed in reverse order, so the session goes before the socket its callback
  // sends on, and the socket before the peer.
  test::GoKcpPeer peer_;
  UdpSocket socket_;
  std::unique_ptr<KcpSession> session_;
  int inputErrors_ = 0;
  int sendErrors_ = 0;
};

TEST_F(KcpInterop, FramesFromOneByteTo300KBComeBackIntact) {
  // The sizes straddle the 1200-byte read chunk and the 1376-byte segment payload: 1377 bytes need
  // a second segment for a single byte.
  for (const std::size_t size : {1, 2, 1199, 1200, 1201, 1375, 1376, 1377, 4096, 65536, 300000}) {
    SCOPED_TRACE(std::to_string(size) + " bytes");
    const Bytes frame = Pattern(size, static_cast<std::uint32_t>(size));
    const Bytes echoed = RoundTrip(frame);
    // Must stop the test: all sizes share one stream, so the missing tail of a short echo could
    // turn up in the next size's data.
    ASSERT_EQ(echoed.size(), frame.size());
    EXPECT_TRUE(echoed == frame) << "echo differs";
  }
  EXPECT_EQ(inputErrors_, 0) << "the peer's datagrams were refused";
  EXPECT_EQ(sendErrors_, 0);
  EXPECT_FALSE(session_->IsDead());
}

TEST_F(KcpInterop, ManySmallFramesShareSegmentsAndKeepTheirOrder) {
  Bytes all;
  // No flush between sends, so stream mode can pack the frames: 1 + 2 + ... + 200 = 20100 bytes
  // fit in 15 segments, 14 full ones and one of 836 bytes.
  for (std::size_t i = 1; i <= 200; ++i) {
    const Bytes frame = Pattern(i, static_cast<std::uint32_t>(i));
    ASSERT_EQ(session_->Send(frame), static_cast<int>(i));
    all.insert(all.end(), frame.begin(), frame.end());
  }
  session_->Flush(NowMs());
  Bytes received;
  const auto deadline = SteadyClock::now() + std::chrono::seconds(5);
  while (received.size() < all.size() && SteadyClock::now() < deadline) Pump(received);
  ASSERT_EQ(received.size(), all.size());
  EXPECT_TRUE(received == all);
  EXPECT_EQ(inputErrors_, 0);

  // Everything we sent was acknowledged by the peer.
  const auto settle = SteadyClock::now() + std::chrono::seconds(3);
  while (session_->WaitSnd() > 0 && SteadyClock::now() < settle) Pump(received);
  EXPECT_EQ(session_->WaitSnd(), 0);
}

}  // namespace
}  // namespace vexora
