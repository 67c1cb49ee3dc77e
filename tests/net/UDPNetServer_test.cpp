// UDPNet against the test game server's KCP transport on 127.0.0.1:
// echo and dispatch by id, frames of every size class, heartbeat answers,
// frames dribbled a byte at a time, a frame too large for the buffer, and
// reconnecting. The engine runs on virtual time; the server on real time;
// every wait is bounded.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "UDPNetFixture.h"
#include "vexora/codec/ByteOrder.h"
#include "vexora/devserver/GameServer.h"
#include "vexora/devserver/GameServerSession.h"
#include "vexora/devserver/KcpGameServer.h"
#include "vexora/net/ReassemblyBuffer.h"
#include "vexora/net/UDPNet.h"

namespace vexora::udptest {
namespace {

GameServer::Key KeyOf(const char* text) {
  GameServer::Key k{};
  std::copy_n(text, k.size(), k.begin());
  return k;
}

struct Received {
  std::int32_t id;
  std::optional<Bytes> data;
  bool operator==(const Received&) const = default;
};

void PrintTo(const Received& r, std::ostream* os) {
  *os << "{" << r.id << ", ";
  if (r.data) {
    *os << r.data->size() << " bytes";
  } else {
    *os << "absent";
  }
  *os << "}";
}

class UDPNetServerTest : public UDPNetFixture {
 protected:
  UDPNetServerTest() : server_(KeyOf(kKey), KeyOf(kIv)), kcp_(server_) {}

  // A client whose handlers record into `received_` for the given ids.
  std::shared_ptr<UDPNet> Connect(std::initializer_list<std::int32_t> ids = {}) {
    auto udp = UDPNet::NewInstance("127.0.0.1", kcp_.port(), Host(), [this] { ++connects_; });
    udp->OnDisconnected([this] { ++disconnects_; });
    for (std::int32_t id : ids) Record(*udp, id);
    Step();
    return udp;
  }

  void Record(UDPNet& udp, std::int32_t id) {
    udp.RegisterFunc(id, [this, id](std::optional<Bytes> data) {
      EXPECT_EQ(std::this_thread::get_id(), mainThread_) << "handler off the main thread";
      received_.push_back({id, std::move(data)});
    });
  }

  // The server learns of a conversation from its first datagram: send a
  // heartbeat (answered, so nothing is counted) and take the session.
  std::shared_ptr<GameServerSession> ServerSideOf(UDPNet& udp) {
    const int index = server_.stats().sessionsOpened;
    udp.SendDataToServer(WireFormat::heartBeatBytes);
    return server_.WaitForSession(index);
  }

  bool WaitForMessages(std::size_t count) {
    return StepUntil([&] { return received_.size() >= count; });
  }

  // Frames the server got from session `session`, heartbeats and close frames aside.
  std::vector<std::int32_t> ServerIds(int session) const {
    std::vector<std::int32_t> ids;
    for (const auto& f : server_.stats().frames)
      if (f.session == session) ids.push_back(f.id);
    return ids;
  }

  const std::thread::id mainThread_ = std::this_thread::get_id();
  GameServer server_;
  KcpGameServer kcp_;
  std::vector<Received> received_;
  int connects_ = 0;
  int disconnects_ = 0;
};

TEST_F(UDPNetServerTest, EchoedFramesReachTheHandlerOfTheirIdInOrder) {
  auto udp = Connect({100, 101, 102, 10});
  int invoked = 0;
  udp->SetReceiveInvoke([&] { ++invoked; });
  ASSERT_EQ(connects_, 1);

  // Sent back to back, so they share segments and come back as one stream.
  const std::vector<Bytes> frames = {
      CipherFrame(100, BytesOf("hello")),
      Frame(101, {}),                       // empty payload: empty data, nothing decrypted
      Frame(102, {1, 2, 3, 4, 5}),          // not a multiple of 8: absent data
      CipherFrame(300, BytesOf("nobody")),  // unregistered
      CipherFrame(100, BytesOf("again")),
  };
  for (const Bytes& f : frames) udp->SendDataToServer(f);
  // Virtual time stands still, so no heartbeat answer joins the count.
  ASSERT_TRUE(StepUntil([&] { return received_.size() >= 4; }, std::chrono::seconds(10), 0));
  Step(0);

  EXPECT_EQ(received_, (std::vector<Received>{{100, BytesOf("hello")},
                                               {101, Bytes{}},
                                               {102, std::nullopt},
                                               {100, BytesOf("again")}}));
  EXPECT_EQ(invoked, 5);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "消息id ->300 没有注册"));
  EXPECT_EQ(log_.Lines(LogLevel::Error).size(), 1u) << "one decryption error";
  EXPECT_EQ(ServerIds(0), (std::vector<std::int32_t>{100, 101, 102, 300, 100}));
  EXPECT_EQ(disconnects_, 0);
}

TEST_F(UDPNetServerTest, FramesOfEverySizeClassComeBackWhole) {
  auto udp = Connect({7});
  // Plaintext sizes around the DES block, one read (1200 bytes), one
  // segment (1376), the 3,000-byte frame that takes three reads, and
  // frames of many segments.
  const std::vector<std::size_t> sizes = {1, 7, 8, 1184, 1191, 1192, 1367, 1368, 2984, 65536, 300000};
  for (std::size_t size : sizes) {
    SCOPED_TRACE(std::to_string(size) + " bytes of plaintext");
    received_.clear();
    const Bytes plain = Pattern(size, static_cast<std::uint32_t>(size));
    const Bytes frame = CipherFrame(7, plain);
    if (size == 2984) {
      ASSERT_EQ(frame.size(), 3000u);
    }
    udp->SendDataToServer(frame);
    ASSERT_TRUE(WaitForMessages(1));
    Step();
    ASSERT_EQ(received_.size(), 1u) << "dispatched once";
    ASSERT_TRUE(received_[0].data.has_value());
    EXPECT_TRUE(*received_[0].data == plain);
  }
  EXPECT_EQ(disconnects_, 0);
}

TEST_F(UDPNetServerTest, AFrameSentOneByteAtATimeIsDispatchedOnce) {
  auto udp = Connect({55});
  Bytes args;
  const auto id = ByteOrder::IntoBytesBigEnd(55);
  args.insert(args.end(), id.begin(), id.end());
  const Bytes plain = BytesOf("dribbled, one KCP segment per byte");
  args.insert(args.end(), plain.begin(), plain.end());
  udp->SendDataToServer(CipherFrame(GameServerSession::kByteByByteCommand, args));
  ASSERT_TRUE(WaitForMessages(1));
  Step();
  EXPECT_EQ(received_, (std::vector<Received>{{55, plain}}));
}

TEST_F(UDPNetServerTest, AnsweredHeartbeatsKeepTheCountAtOneOrLess) {
  auto udp = Connect();
  ASSERT_TRUE(clock().WaitForSleepers(1));
  UDPNet::Updater* updater = udp->lastComponent();
  int highest = 0;
  for (int second = 1; second <= 130; ++second) {
    clock().Advance(1.0);
    ASSERT_TRUE(clock().WaitForSleepers(1));
    // Read before the frame too: the answer may already be queued, and the
    // frame would dispatch it before the count was seen.
    highest = std::max(highest, updater->HeartBeatNoReply.load());
    engine().Tick();
    highest = std::max(highest, updater->HeartBeatNoReply.load());
    // The answer comes back in real time; frames without virtual time pass
    // until it has been dispatched.
    ASSERT_TRUE(Eventually([&] { return updater->HeartBeatNoReply.load() == 0; }, [&] { engine().Tick(); }))
        << "no answer to the heartbeat of " << second << " s";
  }
  EXPECT_EQ(highest, 1);
  EXPECT_EQ(server_.stats().heartbeats, 6) << "1, 26, 51, 76, 101 and 126 s";
  EXPECT_EQ(disconnects_, 0);
  EXPECT_TRUE(udp->IsConnected());
}

// The reassembly buffer holds 3,145,728 bytes: a frame of exactly that size
// is delivered; one block more can never complete and ends the connection
// without a byte written past the buffer.
struct OversizeCase {
  const char* name;
  std::size_t plain;
  bool delivered;
};

void PrintTo(const OversizeCase& c, std::ostream* os) {
  *os << c.plain << " bytes of plaintext, " << (c.delivered ? "delivered" : "lost");
}

class UDPNetLargestFrame : public UDPNetServerTest, public ::testing::WithParamInterface<OversizeCase> {};

TEST_P(UDPNetLargestFrame, FillsTheBufferExactlyOrIsALostConnection) {
  auto udp = Connect({77});
  std::shared_ptr<GameServerSession> session = ServerSideOf(*udp);
  ASSERT_NE(session, nullptr);
  const Bytes plain = Pattern(GetParam().plain, 3);
  session->Push(77, plain);
  const std::size_t frameSize = 8 + (plain.size() / 8 + 1) * 8;

  ASSERT_TRUE(StepUntil([&] { return !received_.empty() || disconnects_ > 0; }, std::chrono::seconds(30)));
  Step();
  if (GetParam().delivered) {
    EXPECT_EQ(frameSize, ReassemblyBuffer::kSize);
    ASSERT_EQ(received_.size(), 1u);
    EXPECT_TRUE(received_[0].data == plain);
    EXPECT_EQ(disconnects_, 0);
    EXPECT_TRUE(udp->IsConnected());
  } else {
    EXPECT_GT(frameSize, ReassemblyBuffer::kSize);
    EXPECT_TRUE(received_.empty());
    EXPECT_EQ(disconnects_, 1);
    EXPECT_FALSE(udp->IsConnected());
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(disconnects_, 1) << "reported once";
  }
}

INSTANTIATE_TEST_SUITE_P(Boundary, UDPNetLargestFrame,
                         ::testing::Values(OversizeCase{"ExactFit", ReassemblyBuffer::kSize - 16, true},
                                           OversizeCase{"OneBlockTooMany", ReassemblyBuffer::kSize - 8, false}),
                         [](const ::testing::TestParamInfo<OversizeCase>& c) { return std::string(c.param.name); });

TEST_F(UDPNetServerTest, ALengthBelowFourIsALostConnection) {
  auto udp = Connect({5});
  std::shared_ptr<GameServerSession> session = ServerSideOf(*udp);
  ASSERT_NE(session, nullptr);
  session->Push(5, BytesOf("before"));
  ASSERT_TRUE(WaitForMessages(1));
  Bytes broken{3, 0, 0, 0};
  const Bytes after = CipherFrame(5, BytesOf("after"));
  broken.insert(broken.end(), after.begin(), after.end());
  session->Send(broken);
  ASSERT_TRUE(StepUntil([&] { return disconnects_ > 0; }));
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_EQ(disconnects_, 1);
  EXPECT_EQ(received_, (std::vector<Received>{{5, BytesOf("before")}}));
  EXPECT_FALSE(udp->IsConnected());
}

TEST_F(UDPNetServerTest, AFloodWaitsInTheLinkWhileTheMainThreadIsBehindAndArrivesWhole) {
  auto udp = Connect();
  std::size_t count = 0;
  udp->RegisterFunc(12, [&](std::optional<Bytes> data) { count += data && data->empty() ? 1 : 0; });
  std::shared_ptr<GameServerSession> session = ServerSideOf(*udp);
  ASSERT_NE(session, nullptr);
  // More empty frames than the queue bound.
  constexpr std::size_t kFrames = 100'000;
  session->Push(12, {}, static_cast<int>(kFrames));

  // No frame runs: the receive thread stops taking the stream once past the
  // bound (one read of 1200 bytes may overshoot it).
  const std::size_t bound = ReceiveQueue<UDPNet>::kMaxPendingRecords + UDPNet::kReadSize / 8;
  std::size_t held = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (held < ReceiveQueue<UDPNet>::kMaxPendingRecords && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    held = udp->PendingMessages();
  }
  ASSERT_GE(held, ReceiveQueue<UDPNet>::kMaxPendingRecords);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_LE(udp->PendingMessages(), bound);

  ASSERT_TRUE(StepUntil([&] { return count >= kFrames; }, std::chrono::seconds(60), 0));
  EXPECT_EQ(count, kFrames);
  EXPECT_EQ(disconnects_, 0);
}

TEST_F(UDPNetServerTest, ReconnectAfterALostConnectionKeepsTheHandlers) {
  auto udp = Connect({77, 78});
  std::shared_ptr<GameServerSession> first = ServerSideOf(*udp);
  ASSERT_NE(first, nullptr);
  first->Push(77, Bytes(ReassemblyBuffer::kSize, 1));
  ASSERT_TRUE(StepUntil([&] { return disconnects_ > 0; }, std::chrono::seconds(30)));
  ASSERT_FALSE(udp->IsConnected());

  udp->Reconnect([this] { ++connects_; });
  Step();
  EXPECT_EQ(connects_, 2);
  udp->SendDataToServer(CipherFrame(78, BytesOf("after")));
  ASSERT_TRUE(WaitForMessages(1));
  EXPECT_EQ(received_, (std::vector<Received>{{78, BytesOf("after")}}));
  EXPECT_EQ(server_.stats().sessionsOpened, 2) << "a new conversation";
  EXPECT_EQ(ServerIds(1), (std::vector<std::int32_t>{78}));
  EXPECT_EQ(disconnects_, 1) << "armed again, not fired";
}

TEST_F(UDPNetServerTest, CloseAllSendsTheCloseFrameAndReconnectServesTheSameHandlers) {
  auto udp = Connect({40});
  udp->CloseAll();
  EXPECT_TRUE(server_.WaitFor([](const GameServerStats& s) { return s.closeFrames == 1 && s.sessionsClosed == 1; }));
  Step();
  EXPECT_EQ(disconnects_, 1) << "the closed link is reported by the component that stayed";

  udp->Reconnect(nullptr);
  udp->SendDataToServer(CipherFrame(40, BytesOf("still here")));
  ASSERT_TRUE(WaitForMessages(1));
  EXPECT_EQ(received_, (std::vector<Received>{{40, BytesOf("still here")}}));
  EXPECT_EQ(ServerIds(1), (std::vector<std::int32_t>{40}));
}

}  // namespace
}  // namespace vexora::udptest
