// UDPNet against servers that never answer (a bare UDP socket that only
// records what arrives, or no socket at all): connecting, heartbeats in
// virtual time, focus, closing and reconnecting.

#include "vexora/net/UDPNet.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "UDPNetFixture.h"
#include "UDPNetWireTap.h"
#include "vexora/core/Application.h"

namespace vexora::udptest {
namespace {

const Bytes kHeartBeat(WireFormat::heartBeatBytes.begin(), WireFormat::heartBeatBytes.end());
const Bytes kClose(WireFormat::closeBytes.begin(), WireFormat::closeBytes.end());

// Threads of this process named `name`, from /proc.
int ThreadsNamed(const std::string& name) {
  int n = 0;
  if (DIR* dir = opendir("/proc/self/task")) {
    while (const dirent* e = readdir(dir)) {
      if (e->d_name[0] == '.') continue;
      std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
      std::string line;
      if (std::getline(comm, line) && line == name) ++n;
    }
    closedir(dir);
  }
  return n;
}

// Waits until exactly `beats` heartbeat and `receivers` receive threads
// exist. A joined thread leaves /proc a moment after the join returns (the
// kernel reaps it after waking the joiner), so the count is awaited, for a
// bounded real time, rather than read once.
bool ClientThreadsBecome(int beats, int receivers) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (ThreadsNamed(UDPNet::kHeartBeatThreadName) != beats || ThreadsNamed(UDPNet::kReceiveThreadName) != receivers) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

class UDPNetTest : public UDPNetFixture {
 protected:
  // One virtual second: advance and let the heartbeat thread handle it and
  // go back to sleep; the caller then runs the frame. Keeps the order of
  // heartbeat and frame fixed.
  void AdvanceOneSecond() {
    clock().Advance(1.0);
    ASSERT_TRUE(clock().WaitForSleepers(1)) << "the heartbeat thread did not go back to sleep";
  }

  std::shared_ptr<UDPNet> Connect(int port, UDPNet::Action connected = nullptr) {
    auto udp = UDPNet::NewInstance("127.0.0.1", port, Host(), std::move(connected));
    EXPECT_TRUE(clock().WaitForSleepers(1));
    return udp;
  }

  UDPNetWireTap tap_;
};

TEST_F(UDPNetTest, PortIsCutToItsLow16Bits) {
  auto udp = UDPNet::NewInstance("127.0.0.1", 70000, Host(), nullptr);
  EXPECT_EQ(udp->GetNetPort(), 4464);
  EXPECT_EQ(udp->GetNetUrl(), "127.0.0.1:4464");
  udp->ChangeAddrPort("10.0.0.5", 7000 + 65536);
  EXPECT_EQ(udp->GetNetAddr(), "10.0.0.5");
  EXPECT_EQ(udp->GetNetUrl(), "10.0.0.5:7000");
}

TEST_F(UDPNetTest, ConnectedFiresOnceInTheFirstFrameEvenWithoutAnAnswer) {
  int calls = 0;
  std::thread::id caller;
  auto udp = Connect(tap_.port(), [&] {
    ++calls;
    caller = std::this_thread::get_id();
  });
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "服务器连接成功"));
  EXPECT_TRUE(udp->IsConnected());
  EXPECT_EQ(calls, 0) << "called before any frame";
  Step();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(caller, std::this_thread::get_id());
  Step();
  Step();
  EXPECT_EQ(calls, 1);
}

TEST_F(UDPNetTest, FourUnansweredHeartbeatsAt1_26_51_76SecondsEndTheConnectionOnce) {
  auto udp = Connect(tap_.port());
  int disconnects = 0;
  udp->OnDisconnected([&] { ++disconnects; });
  UDPNet::Updater* updater = udp->lastComponent();
  ASSERT_NE(updater, nullptr);

  std::vector<int> heartbeatAt;
  std::vector<int> countAfter;
  int second = 0;
  while (disconnects == 0 && second < 90) {
    AdvanceOneSecond();
    ++second;
    for (const auto& push : tap_.TakeNewPushes()) {
      EXPECT_EQ(push.data, kHeartBeat) << "at " << second << " s";
      heartbeatAt.push_back(second);
      countAfter.push_back(updater->HeartBeatNoReply.load());
    }
    engine().Tick();
  }
  EXPECT_EQ(heartbeatAt, (std::vector<int>{1, 26, 51, 76}));
  EXPECT_EQ(countAfter, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(second, 76) << "reported in the frame after the fourth heartbeat";
  EXPECT_EQ(disconnects, 1);

  // Closed, with the close frame sent; the component stays and serves it.
  EXPECT_FALSE(udp->IsConnected());
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "close"));
  const auto last = tap_.TakeNewPushes();
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0].data, kClose);
  EXPECT_EQ(udp->lastComponent(), updater);
  EXPECT_EQ(updater->client(), udp.get());
  EXPECT_EQ(updater->HeartBeatNoReply.load(), 0);
  for (int i = 0; i < 5; ++i) Step(1.0);
  EXPECT_EQ(disconnects, 1) << "reported again while disarmed";
  EXPECT_TRUE(clock().WaitForSleepers(0)) << "the heartbeat thread outlived the connection";
}

TEST_F(UDPNetTest, WithNoServerAtAllTheLossIsReportedAt76Seconds) {
  // A port that was free a moment ago: the client's datagrams come back as
  // "port unreachable", which must read as silence, not as a failure.
  int port = 0;
  {
    UDPNetWireTap closed;
    port = closed.port();
  }
  int connects = 0;
  auto udp = Connect(port, [&] { ++connects; });
  int disconnects = 0;
  udp->OnDisconnected([&] { ++disconnects; });
  Step();
  EXPECT_EQ(connects, 1);
  int second = 0;
  while (disconnects == 0 && second < 90) {
    AdvanceOneSecond();
    engine().Tick();
    ++second;
  }
  EXPECT_EQ(second, 76);
  EXPECT_EQ(disconnects, 1);
}

TEST_F(UDPNetTest, ALinkThatKcpGivesUpOnIsReportedLostOnce) {
  auto udp = Connect(tap_.port());
  int disconnects = 0;
  udp->OnDisconnected([&] { ++disconnects; });
  Step();
  udp->SendDataToServer(Frame(1, {}));  // never acknowledged
  const auto first = tap_.TakeNewPushes();
  ASSERT_EQ(first.size(), 1u);
  UDPNet::Updater* updater = udp->lastComponent();

  int second = 0;
  while (disconnects == 0 && second < 2000) {
    // Heartbeats alone would end the connection at 76 s.
    updater->HeartBeatNoReply.store(0);
    AdvanceOneSecond();
    engine().Tick();
    ++second;
    tap_.TakeNewPushes();
  }
  EXPECT_EQ(disconnects, 1);
  EXPECT_EQ(tap_.transmissions(first[0].conv, first[0].sn), 20) << "given up after 20 transmissions";
  EXPECT_FALSE(udp->IsConnected());
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_EQ(disconnects, 1);

  int connects = 0;
  udp->Reconnect([&] { ++connects; });
  Step();
  EXPECT_EQ(connects, 1) << "a dead link can be replaced";
}

TEST_F(UDPNetTest, AnEmptyHostQuitsTheApplicationAndOpensNothing) {
  int calls = 0;
  auto udp = UDPNet::NewInstance("", 7601, Host(), [&] { ++calls; });
  EXPECT_TRUE(Application::quitRequested());
  EXPECT_FALSE(udp->IsConnected());
  EXPECT_TRUE(clock().WaitForSleepers(0));
  Step();
  EXPECT_EQ(calls, 0);
}

TEST_F(UDPNetTest, AFailedOpenIsLoggedCallsTheDisconnectCallbackAtOnceAndCloses) {
  auto udp = Connect(tap_.port());
  int disconnects = 0;
  udp->OnDisconnected([&] { ++disconnects; });
  udp->CloseAll();
  log_.Clear();

  // Without SO_BROADCAST a UDP socket cannot be bound to the broadcast
  // address: the open fails locally, without any traffic.
  int connects = 0;
  udp->ChangeAddrPort("255.255.255.255", 7601);
  udp->Reconnect([&] { ++connects; });
  EXPECT_EQ(disconnects, 1) << "called directly, inside Reconnect";

  // "{error}\n连接超时，服务器没有响应！线程终结\n{host}:{port}", between the
  // "close" of the old link and that of the unopened one.
  const auto errors = log_.Lines(LogLevel::Error);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0], "close");
  const std::string tail = "\n连接超时，服务器没有响应！线程终结\n255.255.255.255:7601";
  ASSERT_GT(errors[1].size(), tail.size());
  EXPECT_EQ(errors[1].substr(errors[1].size() - tail.size()), tail) << errors[1];
  EXPECT_EQ(errors[1].find('\n'), errors[1].size() - tail.size()) << "the reason comes first, on one line";
  EXPECT_EQ(errors[2], "close");
  EXPECT_FALSE(log_.Contains(LogLevel::Info, "服务器连接成功"));
  EXPECT_TRUE(clock().WaitForSleepers(0)) << "threads were started for a link that never opened";

  for (int i = 0; i < 3; ++i) Step();
  EXPECT_EQ(connects, 0);
  EXPECT_EQ(disconnects, 1);
}

TEST_F(UDPNetTest, RegainingFocusSendsAHeartbeatAtOnceAndCountsIt) {
  auto udp = Connect(tap_.port());
  Step();
  tap_.TakeNewPushes();
  engine().SetFocus(false);
  EXPECT_TRUE(tap_.TakeNewPushes().empty()) << "losing focus sends nothing";
  engine().SetFocus(true);
  const auto pushes = tap_.TakeNewPushes();
  ASSERT_EQ(pushes.size(), 1u);
  EXPECT_EQ(pushes[0].data, kHeartBeat);
  EXPECT_EQ(udp->lastComponent()->HeartBeatNoReply.load(), 1);
}

TEST_F(UDPNetTest, RegainingFocusWithTheLinkClosedReportsAndCloses) {
  auto udp = Connect(tap_.port());
  int disconnects = 0;
  udp->OnDisconnected([&] { ++disconnects; });
  Step();
  udp->CloseAll();
  log_.Clear();
  engine().SetFocus(false);
  engine().SetFocus(true);
  EXPECT_EQ(disconnects, 1);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "close"));
  Step();
  EXPECT_EQ(disconnects, 1);
}

TEST_F(UDPNetTest, ReconnectWhileConnectedDoesNothing) {
  auto udp = Connect(tap_.port());
  Step();
  UDPNet::Updater* updater = udp->lastComponent();
  tap_.TakeNewPushes();
  int connects = 0;
  udp->Reconnect([&] { ++connects; });
  Step();
  EXPECT_TRUE(tap_.TakeNewPushes().empty()) << "not even a close frame";
  EXPECT_EQ(udp->lastComponent(), updater);
  EXPECT_TRUE(udp->IsConnected());
  EXPECT_EQ(connects, 0);
  EXPECT_FALSE(log_.Contains(LogLevel::Error, "close"));
}

TEST_F(UDPNetTest, ReconnectAfterCloseAllServesTheClientWithOnePairOfThreads) {
  auto udp = Connect(tap_.port());
  Step();
  EXPECT_TRUE(ClientThreadsBecome(1, 1));
  UDPNet::Updater* first = udp->lastComponent();
  Ref<UDPNet::Updater> firstRef(first);
  int disconnects = 0;
  udp->OnDisconnected([&] { ++disconnects; });

  udp->CloseAll();
  EXPECT_TRUE(clock().WaitForSleepers(0));
  EXPECT_TRUE(ClientThreadsBecome(0, 0)) << "closing ends both threads";
  EXPECT_EQ(udp->lastComponent(), first) << "closing keeps the component";

  int connects = 0;
  udp->Reconnect([&] { ++connects; });
  EXPECT_TRUE(clock().WaitForSleepers(1));
  EXPECT_TRUE(ClientThreadsBecome(1, 1)) << "one heartbeat and one receive thread";
  UDPNet::Updater* second = udp->lastComponent();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->gameObject(), first->gameObject());
  EXPECT_EQ(first->client(), nullptr) << "the old component stopped serving at once";

  Step();
  EXPECT_FALSE(firstRef) << "the old component is destroyed at the end of the frame";
  EXPECT_EQ(connects, 1);
  Step();
  EXPECT_EQ(connects, 1);
  EXPECT_EQ(disconnects, 0) << "a closed-then-reconnected link is not a failure of the new one";
}

// Steps of 1/1024 s are exact in binary, so the client's millisecond clock
// (floored) visits every millisecond and the KCP timers fire on time.
constexpr double kMsStep = 1.0 / 1024;

std::uint32_t NowMs(SteppedClock& clock) { return static_cast<std::uint32_t>(clock.Now() * 1000.0); }

std::vector<UDPNetWireTap::Segment> PushesOf(const std::vector<UDPNetWireTap::Segment>& segments, std::uint32_t sn) {
  std::vector<UDPNetWireTap::Segment> out;
  for (const auto& s : segments)
    if (s.cmd == 81 && s.sn == sn) out.push_back(s);
  return out;
}

// The segment times are the client's own (the ts field). Opened at 0 ms, the
// link flushes every 30 ms; a segment first times out after the initial
// 200 ms time-out plus an eighth of it (no-delay off), and the wait then
// doubles (no-delay off) to 400 ms.
TEST_F(UDPNetTest, RetransmissionsFollowTheLinksTimerSettings) {
  ASSERT_EQ(NowMs(clock()), 0u);
  auto udp = Connect(tap_.port());
  while (NowMs(clock()) < 10) Step(kMsStep);
  const std::uint32_t sent = NowMs(clock());
  udp->SendDataToServer(Frame(1, {}));
  std::vector<std::uint32_t> times;
  while (NowMs(clock()) < 800 && times.size() < 3) {
    for (const auto& s : PushesOf(tap_.TakeSegments(), 0)) times.push_back(s.ts);
    Step(kMsStep);
  }
  ASSERT_EQ(times.size(), 3u);
  EXPECT_EQ(times[0], sent) << "a send is flushed at once";
  EXPECT_GE(times[1], sent + 225);
  EXPECT_LT(times[1], sent + 225 + 30);
  EXPECT_EQ(times[1] % 30, 0u) << "resent on the 30 ms flush";
  EXPECT_GE(times[2] - times[1], 400u);
  EXPECT_LT(times[2] - times[1], 400u + 30);
  EXPECT_EQ(times[2] % 30, 0u);
}

TEST_F(UDPNetTest, SegmentsWindowsAndFastResendShowOnTheWire) {
  auto udp = Connect(tap_.port());
  Step();
  // 40 full segments in one frame: the send window (32) lets 32 go at once,
  // as no congestion window holds them back.
  constexpr std::size_t kMss = 1376;
  udp->SendDataToServer(Frame(1, Pattern(40 * kMss - 8, 3)));
  const std::vector<UDPNetWireTap::Segment> first = tap_.TakeSegments();
  ASSERT_EQ(first.size(), 32u);
  const std::uint32_t conv = first[0].conv;
  EXPECT_GE(conv, 1u);
  EXPECT_LT(conv, 2147483647u);
  for (std::uint32_t sn = 0; sn < first.size(); ++sn) {
    const auto& s = first[sn];
    SCOPED_TRACE("segment " + std::to_string(sn));
    EXPECT_EQ(s.conv, conv);
    EXPECT_EQ(s.cmd, 81);
    EXPECT_EQ(s.sn, sn);
    EXPECT_EQ(s.frg, 0) << "stream mode";
    EXPECT_EQ(s.len, kMss) << "MTU 1400 less the 24-byte header";
    EXPECT_LE(s.datagram, 1400u);
    EXPECT_EQ(s.wnd, 32) << "the receive window";
  }

  // One acknowledgement that skips segment 0 is not yet a loss; the second
  // is, and segment 0 goes again at once, long before its time-out.
  tap_.Reply(UDPNetWireTap::Ack(conv, 1, first[1].ts, 0));
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_TRUE(PushesOf(tap_.TakeSegments(), 0).empty()) << "resent after one skipping acknowledgement";
  tap_.Reply(UDPNetWireTap::Ack(conv, 2, first[2].ts, 0));
  std::vector<UDPNetWireTap::Segment> again;
  ASSERT_TRUE(Eventually([&] { return !(again = PushesOf(tap_.TakeSegments(), 0)).empty(); }, [] {},
                         std::chrono::seconds(5)));
  EXPECT_EQ(again[0].ts, first[0].ts) << "virtual time stood still: no time-out was involved";
}

// The window the client reports right after taking a segment in shows how
// much of it the first read took: a segment the read empties is gone from
// the window, one it leaves a byte of still counts. So a segment of 1200
// bytes and one of 1201 pin the read size to exactly 1200.
TEST_F(UDPNetTest, TheLinkIsReadInPiecesOf1200Bytes) {
  auto udp = Connect(tap_.port());
  Step();
  udp->SendDataToServer(Frame(1, {}));  // tells the server the client's address
  const std::vector<UDPNetWireTap::Segment> hello = tap_.TakeSegments();
  ASSERT_FALSE(hello.empty());
  const std::uint32_t conv = hello[0].conv;

  // The start of a frame too long to complete here, so nothing is
  // dispatched and every byte stays in the reassembly buffer.
  Bytes first = Frame(5, Bytes(100'000, 0x44));
  first.resize(1200);
  struct Probe {
    std::uint32_t sn;
    Bytes data;
    std::uint16_t window;
  };
  const Probe probes[] = {{0, first, 32}, {1, Bytes(1201, 0x44), 31}};
  for (const Probe& p : probes) {
    SCOPED_TRACE("segment of " + std::to_string(p.data.size()) + " bytes");
    tap_.Reply(UDPNetWireTap::Datagram(conv, 81, p.sn, 0, p.sn, p.data));
    std::vector<UDPNetWireTap::Segment> acks;
    ASSERT_TRUE(Eventually(
        [&] {
          for (const auto& s : tap_.TakeSegments())
            if (s.cmd == 82 && s.sn == p.sn) acks.push_back(s);
          return !acks.empty();
        },
        [] {}, std::chrono::seconds(5)));
    EXPECT_EQ(acks[0].wnd, p.window);
  }
}

TEST_F(UDPNetTest, ASendQueueThatTheServerNeverDrainsEndsTheConnection) {
  auto udp = Connect(tap_.port());
  int disconnects = 0;
  udp->OnDisconnected([&] { ++disconnects; });
  Step();
  // Nothing is ever acknowledged: everything past the first window waits.
  const Bytes mebibyte = Frame(1, Bytes(std::size_t{1} << 20, 0x33));
  for (int i = 0; i < 7; ++i) udp->SendDataToServer(mebibyte);
  Step(0);
  EXPECT_EQ(disconnects, 0) << "up to 8 MiB may wait";
  udp->SendDataToServer(mebibyte);
  udp->SendDataToServer(mebibyte);
  Step(0);
  EXPECT_EQ(disconnects, 1);
  EXPECT_FALSE(udp->IsConnected());
  udp->SendDataToServer(mebibyte);
  for (int i = 0; i < 3; ++i) Step(0);
  EXPECT_EQ(disconnects, 1) << "reported once";
}

}  // namespace
}  // namespace vexora::udptest
