// UDPNet against servers that never answer (a bare UDP socket that only
// records what arrives, or no socket at all): connecting, heartbeats in
// virtual time, focus, closing and reconnecting.

#include "vexora/net/UDPNet.h"

#include <dirent.h>
#include <gtest/gtest.h>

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

// Threads of this process, from /proc.
int ThreadCount() {
  int n = 0;
  if (DIR* dir = opendir("/proc/self/task")) {
    while (const dirent* e = readdir(dir))
      if (e->d_name[0] != '.') ++n;
    closedir(dir);
  }
  return n;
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
  const int withConnection = ThreadCount();
  UDPNet::Updater* first = udp->lastComponent();
  Ref<UDPNet::Updater> firstRef(first);
  int disconnects = 0;
  udp->OnDisconnected([&] { ++disconnects; });

  udp->CloseAll();
  EXPECT_TRUE(clock().WaitForSleepers(0));
  EXPECT_EQ(ThreadCount(), withConnection - 2);
  EXPECT_EQ(udp->lastComponent(), first) << "closing keeps the component";

  int connects = 0;
  udp->Reconnect([&] { ++connects; });
  EXPECT_TRUE(clock().WaitForSleepers(1));
  EXPECT_EQ(ThreadCount(), withConnection);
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

}  // namespace
}  // namespace vexora::udptest
