/*
 * Runs the TCP client against a game server on loopback and checks connecting, dispatch,
 * heartbeats, loss, reconnecting and the limits on queued data. Arriving frames are read in the
 * background and wait in the client's queue until Frame() lets the Updater call the handlers on
 * the test's thread. WaitReal therefore lets messages pile up undispatched, while FramesUntil lets
 * them through. Heartbeats follow the virtual clock, which Second() moves on. Server sessions are
 * numbered in the order of connecting, so session 1 is the one made by the first reconnect.
 */
#include "vexora/net/TcpNet.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "TcpNetFixture.h"
#include "vexora/core/Application.h"
#include "vexora/core/SettingsError.h"
#include "vexora/net/ReassemblyBuffer.h"

namespace vexora::tcptest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A TCP socket bound to a free loopback port; the port is stored in `port`.
int BoundLoopbackSocket(std::uint16_t& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port; getsockname reads the choice back in network byte
  // order, which ntohs converts.
  address.sin_port = 0;
  EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t size = sizeof address;
  EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size), 0);
  port = ntohs(address.sin_port);
  return fd;
}

// A loopback port held for the test so nobody else takes it. Without
// `listening` it refuses connections (bound, never listening); with it, it
// accepts them (through the backlog) and never reads a byte.
class LoopbackPort {
 public:
  explicit LoopbackPort(bool listening = false) : fd_(BoundLoopbackSocket(port_)) {
    if (listening) {
      // Nobody calls accept on this socket. The kernel completes the handshake for connections in
      // the backlog, so the client sees a working connection whose data stays unread.
      EXPECT_EQ(::listen(fd_, 4), 0);
    }
  }
  ~LoopbackPort() { ::close(fd_); }
  // The object owns its descriptor, and a copy would close it a second time.
  LoopbackPort(const LoopbackPort&) = delete;
  LoopbackPort& operator=(const LoopbackPort&) = delete;

  std::uint16_t port() const { return port_; }

 private:
  // Must stay declared before fd_. Members are initialised in this order, and fd_'s initialiser
  // writes the port here; the other way round, the 0 would overwrite it.
  std::uint16_t port_ = 0;
  int fd_;
};

// Polls `done` for up to `timeout` of real time without running frames.
bool WaitReal(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
  // Real time, not the fixture's virtual clock, which stands still unless a test advances it. The
  // condition is tested before the deadline, so one that already holds returns at once.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(200us);
  }
  return true;
}

// Joins frames so that a single send can carry several of them.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

using TcpNetTest = TcpNetFixture;

// ------------------------------------------------------------- connecting

TEST_F(TcpNetTest, ConnectedIsCalledOnceOnTheMainThreadInALaterFrame) {
  int connected = 0;
  std::thread::id calledOn;
  auto client = TcpNet::NewInstance("127.0.0.1", port(), Host(), [&] {
    ++connected;
    calledOn = std::this_thread::get_id();
  });
  EXPECT_EQ(connected, 0) << "called before any frame ran";
  ASSERT_TRUE(FramesUntil([&] { return connected > 0; }));
  // A repeated call could only show up in later frames, so a few more run before the count is
  // checked.
  for (int i = 0; i < 5; ++i) Frame();

  EXPECT_EQ(connected, 1);
  EXPECT_EQ(calledOn, std::this_thread::get_id());
  EXPECT_EQ(log_.Lines(LogLevel::Info), std::vector<std::string>{"服务器连接成功"});
  // The server counts on its own side and may lag behind the client's callback, so this waits for
  // the number instead of reading it once.
  EXPECT_TRUE(server().WaitFor([](const GameServerStats& s) { return s.sessionsOpened == 1; }));
}

TEST_F(TcpNetTest, TheUpdaterIsAttachedToTheHostMovedToTheRootAndKept) {
  // The host starts below a parent, so that its move to the root can be seen.
  Transform* parent = Host("Parent");
  Transform* host = GameObject::Create("Net", parent)->transform();
  int connected = 0;
  auto client = TcpNet::NewInstance("127.0.0.1", port(), host, [&] { ++connected; });

  auto* updater = host->gameObject()->GetComponent<TcpNet::Updater>();
  ASSERT_NE(updater, nullptr);
  EXPECT_EQ(client->lastComponent(), updater);
  EXPECT_EQ(updater->client(), client.get());
  EXPECT_EQ(host->parent(), nullptr);
  EXPECT_EQ(host->gameObject()->scene().name(), "DontDestroyOnLoad");
}

TEST_F(TcpNetTest, AddressesAndPorts) {
  int connected = 0;
  // The socket's port is the low 16 bits of the one given; the client keeps the given one.
  auto client = TcpNet::NewInstance("127.0.0.1", port() + 65536, Host(), [&] { ++connected; });
  ASSERT_TRUE(FramesUntil([&] { return connected > 0; }));
  // If the server listens on 40000, say, the client was given 105536. The socket went to 40000,
  // but both getters must still show 105536.
  EXPECT_EQ(client->GetNetPort(), port() + 65536);
  EXPECT_EQ(client->GetNetUrl(), "127.0.0.1:" + std::to_string(port() + 65536));

  // Changing them does not touch the current connection.
  client->ChangeAddrPort("10.0.0.5", 7000);
  EXPECT_EQ(client->GetNetAddr(), "10.0.0.5");
  EXPECT_EQ(client->GetNetPort(), 7000);
  EXPECT_EQ(client->GetNetUrl(), "10.0.0.5:7000");

  // Only numeric addresses: no name lookup, no socket.
  for (const char* bad : {"localhost", "not an address", "1.2.3", "127.0.0.1:80", "::g"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(TcpNet::NewInstance(bad, port(), Host(), {}), std::invalid_argument);
    // The bad text is accepted here, because the address is only looked at when the next
    // connection is made; the exception comes from Reconnect.
    client->ChangeAddrPort(bad, port());
    EXPECT_THROW(client->Reconnect({}), std::invalid_argument);
  }
  EXPECT_TRUE(server().WaitFor([](const GameServerStats& s) { return s.sessionsOpened == 1; }));
}

TEST_F(TcpNetTest, AnEmptyAddressQuitsTheApplication) {
  // Unlike a malformed address, an empty one does not throw: the caller still gets a client with
  // its Updater, along with the request to quit.
  auto client = TcpNet::NewInstance("", port(), Host(), {});
  EXPECT_TRUE(Application::quitRequested());
  EXPECT_NE(client->lastComponent(), nullptr);
}

// Does without the fixture, whose engine has both key and IV in its settings. The file written
// here holds the IV alone.
TEST(TcpNetSettingsTest, AMissingKeyIsAClearErrorWhenAClientIsMade) {
  test::TempDir dir;
  std::ofstream(dir / "BuildSettings.json") << R"({"NetIV":"tcpIV-07"})";
  EngineOptions options;
  options.clock = std::make_shared<ManualClock>();
  options.settings_file = dir / "BuildSettings.json";
  // Built outside the try block, because the missing key must not matter until a client is made.
  Engine engine(std::move(options));
  try {
    TcpNet::NewInstance("127.0.0.1", 7601, GameObject::Create("Net")->transform(), {});
    ADD_FAILURE() << "no error";
  } catch (const SettingsError& e) {
    EXPECT_THAT(e.what(), HasSubstr("\"NetKey\" is missing"));
  }
}

TEST_F(TcpNetTest, ARefusedConnectIsLoggedAndReportedOnce) {
  LoopbackPort refusing;
  int connected = 0;
  int disconnected = 0;
  auto client = TcpNet::NewInstance("127.0.0.1", refusing.port(), Host(), [&] { ++connected; });
  // A refused connect is reported from a frame and none has run yet, so setting the callback after
  // NewInstance is not too late.
  client->OnDisconnected([&] { ++disconnected; });

  ASSERT_TRUE(FramesUntil([&] { return disconnected > 0; }));
  EXPECT_EQ(log_.Lines(LogLevel::Info),
            std::vector<std::string>{"(127.0.0.1:" + std::to_string(refusing.port()) + ")连接失败"});
  // The heartbeat thread starts all the same; its sends find no connection,
  // which the Updater clears without calling the disarmed callback again.
  ASSERT_TRUE(clock().WaitForSleepers(1));
  // Heartbeats leave in seconds 1 and 26, so 30 seconds reach past the second one.
  for (int s = 0; s < 30; ++s) Second();
  EXPECT_EQ(disconnected, 1);
  EXPECT_EQ(connected, 0);

  // A send without a connection is a failure too, reported in the next frame.
  client->OnDisconnected([&] { ++disconnected; });
  // The callback is called once per arming. It was used up by the refused connect, which is why it
  // is registered again above and the count goes from 1 to 2.
  client->SendDataToServer(CipherFrame(101, "nobody listens"));
  Frame();
  EXPECT_EQ(disconnected, 2);
}

TEST_F(TcpNetTest, AReconnectRightAfterAFailedAttemptIsNotReportedFailed) {
  LoopbackPort refusing;
  int disconnected = 0;
  auto client = TcpNet::NewInstance("127.0.0.1", refusing.port(), Host(), {});
  client->OnDisconnected([&] { ++disconnected; });
  // Whether the refusal has arrived by now or arrives later, it belongs to
  // the socket being replaced.
  client->ChangeAddrPort("127.0.0.1", port());
  int connected = 0;
  // No frame has run since NewInstance, so a refusal that has already been noticed is still
  // unreported when the socket is replaced.
  client->Reconnect([&] { ++connected; });

  ASSERT_TRUE(FramesUntil([&] { return connected > 0; }));
  // Gives a late refusal of the old socket ten more frames in which it could wrongly be reported.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(disconnected, 0);
  EXPECT_EQ(connected, 1);
  // The close frame could not be sent on a socket that never connected.
  EXPECT_EQ(log_.Lines(LogLevel::Error), std::vector<std::string>{"Transport endpoint is not connected"});
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "network is closed!"));
}

TEST_F(TcpNetTest, ASocketThatCannotBeMadeIsReportedAtOnce) {
  int connected = 0;
  auto client = Connect(connected);
  int disconnected = 0;
  client->OnDisconnected([&] { ++disconnected; });
  // The limit below holds for every thread: the server must have accepted
  // this connection before it, or its accept fails inside the window.
  ASSERT_TRUE(server().WaitFor([](const GameServerStats& s) { return s.sessionsOpened >= 1; }, 10s));
  client->CloseAll();
  // The log comparisons below are exact, so the lines from connecting and closing must go first.
  log_.Clear();

  // No descriptor left for a socket, for the length of one call.
  const int lowest = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(lowest, 0);
  ::close(lowest);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit none = saved;
  // open returned the lowest free descriptor number, and the soft limit is one above the highest
  // number allowed. If that was 9, numbers 0 to 8 are taken and 9 is now forbidden, so the next
  // socket call fails while open descriptors keep working.
  none.rlim_cur = static_cast<rlim_t>(lowest);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
  client->Reconnect({});
  // Restored before anything else is checked, since the limit covers the whole process, the
  // server's threads included.
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);

  EXPECT_EQ(disconnected, 1) << "the disconnect callback is called directly";
  EXPECT_EQ(log_.Lines(LogLevel::Error),
            (std::vector<std::string>{
                "Too many open files\n连接超时，服务器没有响应！线程终结\n127.0.0.1:" + std::to_string(port()),
                "Transport endpoint is not connected"}));
  EXPECT_EQ(log_.Lines(LogLevel::Info), std::vector<std::string>{"network is closed!"});
  // The failure was already reported from inside Reconnect; the frames that follow must not report
  // it again.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(disconnected, 1);

  int again = 0;
  // The failed attempt must leave the client usable: with descriptors available again, the same
  // object connects.
  client->Reconnect([&] { ++again; });
  EXPECT_TRUE(FramesUntil([&] { return again == 1; }));
}

// ------------------------------------------------------------- messages

TEST_F(TcpNetTest, EchoedFramesReachTheirHandlersByIdInOrderOnTheMainThread) {
  int connected = 0;
  auto client = Connect(connected);
  std::vector<Received> got;
  Record(*client, {101, 102}, got);
  std::set<std::thread::id> threads;
  // Replaces the handler that Record has just set for 102. If both were kept, "beta" would be
  // listed twice below.
  client->RegistFunc(102, [&](std::optional<Bytes> data) {
    threads.insert(std::this_thread::get_id());
    got.push_back({102, TextOf(data.value())});
  });
  int invoked = 0;
  client->SetReceiveInvoke([&] { ++invoked; });

  client->SendDataToServer(CipherFrame(101, "alpha"));
  client->SendDataToServer(CipherFrame(102, "beta"));
  client->SendDataToServer(Bytes{});  // nothing to send, nothing to report
  client->SendDataToServer(Cat({CipherFrame(101, "gamma"), CipherFrame(103, "nobody")}));
  // Four frames come back but only three have a handler. The receive hook also counts the one with
  // id 103, so waiting for it ensures that the warning has been logged.
  ASSERT_TRUE(FramesUntil([&] { return invoked == 4; }));

  EXPECT_THAT(got, ElementsAre(Received{101, "alpha"}, Received{102, "beta"}, Received{101, "gamma"}));
  EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});
  EXPECT_EQ(log_.Lines(LogLevel::Warning), std::vector<std::string>{"消息id ->103 没有注册"});
  std::vector<std::int32_t> ids;
  // The empty send must leave no trace here: the server saw four frames, in the order they were
  // written.
  for (const auto& f : server().stats().frames) ids.push_back(f.id);
  EXPECT_THAT(ids, ElementsAre(101, 102, 101, 103));
}

TEST_F(TcpNetTest, EmptyAndUndecryptablePayloads) {
  int connected = 0;
  auto client = Connect(connected);
  std::vector<Received> got;
  Record(*client, {7, 8}, got);
  auto session = server().WaitForSession(0);
  session->Send(RawFrame(7, BytesOf("five!")));  // not a multiple of 8
  session->Send(RawFrame(8, {}));

  ASSERT_TRUE(FramesUntil([&] { return got.size() == 2; }));
  // The two cases stay distinguishable. A payload that cannot be decrypted arrives as an absent
  // value and logs one error; a frame of length 4, which holds nothing but its id, arrives as a
  // present, empty one.
  EXPECT_THAT(got, ElementsAre(Received{7, std::nullopt}, Received{8, ""}));
  EXPECT_EQ(log_.Lines(LogLevel::Error).size(), 1u);
}

// One way of cutting encrypted frames into writes. The test builds the frames from `texts`, `send`
// puts them on the wire, and the result must not depend on how.
struct DeliveryCase {
  const char* name;
  // Sends, in some shape, the frames that carry `texts`, alternately with ids 6 and 7.
  std::function<void(GameServerSession&, const std::vector<Bytes>& frames)> send;
  std::vector<std::string> texts;
};

// GoogleTest finds this by its name and argument types and prints the case's name in its messages
// instead of raw bytes.
void PrintTo(const DeliveryCase& c, std::ostream* os) { *os << c.name; }

class TcpNetDeliveryTest : public TcpNetFixture, public ::testing::WithParamInterface<DeliveryCase> {};

TEST_P(TcpNetDeliveryTest, FramesAreAssembledWhateverTheirShapeOnTheWire) {
  const DeliveryCase& c = GetParam();
  int connected = 0;
  int disconnected = 0;
  auto client = Connect(connected);
  client->OnDisconnected([&] { ++disconnected; });
  std::vector<Received> got;
  Record(*client, {6, 7}, got);

  std::vector<Bytes> frames;
  std::vector<Received> expected;
  for (std::size_t i = 0; i < c.texts.size(); ++i) {
    // Two ids in turn, so that a frame handed to the wrong handler shows up as well as one out of
    // order.
    const std::int32_t id = i % 2 == 0 ? 6 : 7;
    frames.push_back(CipherFrame(id, c.texts[i]));
    expected.push_back({id, c.texts[i]});
  }
  c.send(*server().WaitForSession(0), frames);

  ASSERT_TRUE(FramesUntil([&] { return got.size() >= expected.size(); }));
  // The wait ends as soon as enough has arrived; one more frame lets a surplus delivery show in
  // the exact comparison.
  Frame();
  EXPECT_EQ(got, expected);
  EXPECT_EQ(disconnected, 0);
}

std::vector<std::string> Numbered(int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back("message " + std::to_string(i));
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, TcpNetDeliveryTest,
    ::testing::Values(
        DeliveryCase{"ByteByByte",
                     [](GameServerSession& s, const std::vector<Bytes>& f) { s.SendByteByByte(f[0]); },
                     {"one byte at a time"}},
        // 2,991 plaintext bytes: 2,992 of ciphertext, a frame of 3,000.
        DeliveryCase{"AThreeThousandByteFrameInThreeReads",
                     [](GameServerSession& s, const std::vector<Bytes>& f) {
                       // Confirms the sizes worked out above, so that pieces of 1,000 bytes really
                       // make three. On failure only this lambda returns; nothing is sent and the
                       // wait in the test runs out.
                       ASSERT_EQ(f[0].size(), 3000u);
                       s.SendInPieces(f[0], 1000);
                     },
                     {std::string(2991, 'x')}},
        DeliveryCase{"ManyFramesInOneWrite",
                     [](GameServerSession& s, const std::vector<Bytes>& f) {
                       // Each text of 9 or 10 bytes becomes 16 bytes of ciphertext and a frame of
                       // 24, so the 50 frames make 1,200 bytes that the reader has to cut apart
                       // itself.
                       Bytes all;
                       for (const Bytes& frame : f) all.insert(all.end(), frame.begin(), frame.end());
                       s.Send(all);
                     },
                     Numbered(50)},
        DeliveryCase{"FramesSplitAcrossPieces",
                     [](GameServerSession& s, const std::vector<Bytes>& f) {
                       Bytes all;
                       for (const Bytes& frame : f) all.insert(all.end(), frame.begin(), frame.end());
                       // Length and id take 8 bytes together, so with pieces of 7 no frame's
                       // header fits into one piece. The six frames of 24 bytes make 144 bytes,
                       // sent in 21 pieces.
                       s.SendInPieces(all, 7);
                     },
                     Numbered(6)}),
    [](const auto& c) { return std::string(c.param.name); });

// One way for the server to end or spoil a stream that has worked so far.
struct LossCase {
  const char* name;
  std::function<void(GameServerSession&)> misbehave;
};

void PrintTo(const LossCase& c, std::ostream* os) { *os << c.name; }

class TcpNetLossTest : public TcpNetFixture, public ::testing::WithParamInterface<LossCase> {};

TEST_P(TcpNetLossTest, TheLossIsReportedOnceAndWhatCameBeforeIsDispatched) {
  int connected = 0;
  int disconnected = 0;
  auto client = Connect(connected);
  client->OnDisconnected([&] { ++disconnected; });
  std::vector<Received> got;
  Record(*client, {5}, got);
  auto session = server().WaitForSession(0);
  session->Send(CipherFrame(5, "before"));
  // The good frame is dispatched before the stream is spoiled, so the handler's list can change
  // afterwards only through something delivered wrongly.
  ASSERT_TRUE(FramesUntil([&] { return !got.empty(); }));

  GetParam().misbehave(*session);
  ASSERT_TRUE(FramesUntil([&] { return disconnected > 0; }));
  // Further frames would reveal a second report of the same loss.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(disconnected, 1);
  EXPECT_THAT(got, ElementsAre(Received{5, "before"}));
}

INSTANTIATE_TEST_SUITE_P(
    Misbehaviour, TcpNetLossTest,
    ::testing::Values(LossCase{"ServerCloses", [](GameServerSession& s) { s.Close(); }},
                      LossCase{"ServerClosesMidFrame",
                               [](GameServerSession& s) {
                                 s.CloseMidFrame(TcpNetFixture::CipherFrame(5, "never whole"));
                               }},
                      // Lengths that start no frame are skipped a byte at a time; the
                      // first length read that way here is 33,554,431, which no
                      // buffer holds, so the stream is lost once the buffer is full.
                      LossCase{"GarbageLengthsThenMoreThanTheBufferHolds",
                               [](GameServerSession& s) {
                                 s.SendGarbageLengths();
                                 // The buffer holds 3,145,728 bytes, so this alone exceeds it by
                                 // 54,272.
                                 s.Send(Bytes(3'200'000, 0x11));
                               }},
                      // A length with no room for the id: every later cut would be wrong.
                      LossCase{"ALengthBelowFour",
                               [](GameServerSession& s) {
                                 // Read with the low byte first, these four bytes say 2, while the
                                 // id alone needs 4. The valid frame behind them must not reach
                                 // the handler.
                                 Bytes bad{2, 0, 0, 0};
                                 s.Send(Cat({bad, TcpNetFixture::CipherFrame(5, "after")}));
                               }},
                      LossCase{"AFrameLongerThanTheBuffer",
                               [](GameServerSession& s) {
                                 Bytes head;
                                 // The length does not count its own 4 bytes: 4 + (kSize - 3) is
                                 // kSize + 1, one byte more than the buffer can ever hold.
                                 AppendInt(head, static_cast<std::int32_t>(ReassemblyBuffer::kSize) - 3);
                                 AppendInt(head, 5);
                                 s.Send(head);
                                 s.Send(Bytes(ReassemblyBuffer::kSize, 0x22));
                               }}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(TcpNetTest, AHandlerThatThrowsEndsThatFramesDispatch) {
  int connected = 0;
  auto client = Connect(connected);
  std::vector<std::string> calls;
  client->RegistFunc(9, [&](std::optional<Bytes> data) {
    calls.push_back(TextOf(data.value()));
    if (calls.back() == "second") throw std::runtime_error("boom");
  });
  server().WaitForSession(0)->Send(
      Cat({CipherFrame(9, "first"), CipherFrame(9, "second"), CipherFrame(9, "third")}));
  // All three must be queued before the frame runs; otherwise stopping after "second" could simply
  // mean that "third" had not arrived.
  ASSERT_TRUE(WaitReal([&] { return client->PendingMessages() == 3; }));
  // The pool is shared by the TcpNet clients of the process, so only the change from this point
  // counts. The three records are in the queue now, not in the pool.
  const std::size_t pooled = TcpNet::ReceiveData::PoolSize();

  Frame();
  EXPECT_THAT(calls, ElementsAre("first", "second"));
  EXPECT_EQ(log_.Lines(LogLevel::Error), std::vector<std::string>{"Updater.Update on 'Net': boom"});
  // "first" and "second" have left the queue, and "third" stays for the next frame, so one failing
  // handler does not cost the messages behind it.
  EXPECT_EQ(client->PendingMessages(), 1u);
  EXPECT_EQ(TcpNet::ReceiveData::PoolSize(), pooled + 1) << "the record that failed is not pooled";

  Frame();
  EXPECT_THAT(calls, ElementsAre("first", "second", "third"));
  EXPECT_EQ(TcpNet::ReceiveData::PoolSize(), pooled + 2);
}

TEST_F(TcpNetTest, AHandlerMayReplaceItselfWhileItRuns) {
  int connected = 0;
  auto client = Connect(connected);
  std::vector<std::string> calls;
  // A plain pointer, since the client stores this handler: a shared_ptr captured here would make
  // the client own itself and never be destroyed.
  client->RegistFunc(9, [&, c = client.get()](std::optional<Bytes>) {
    calls.push_back("old");
    // This replaces the function that is being executed, so the client has to keep the running one
    // alive until it returns. The second frame must already find the new one.
    c->RegistFunc(9, [&](std::optional<Bytes>) { calls.push_back("new"); });
  });
  server().WaitForSession(0)->Send(Cat({CipherFrame(9, "a"), CipherFrame(9, "b")}));
  ASSERT_TRUE(FramesUntil([&] { return calls.size() == 2; }));
  EXPECT_THAT(calls, ElementsAre("old", "new"));
}

// ------------------------------------------------------------- heartbeats

TEST_F(TcpNetTest, AnsweredHeartbeatsKeepTheCountLowAndNeverReachAHandler) {
  int connected = 0;
  int disconnected = 0;
  auto client = Connect(connected);
  client->OnDisconnected([&] { ++disconnected; });
  int tenHandled = 0;
  // The replies are counted by the receive hook below, but even a handler registered for id 10
  // must not be given them.
  client->RegistFunc(10, [&](std::optional<Bytes>) { ++tenHandled; });
  int invoked = 0;
  client->SetReceiveInvoke([&] { ++invoked; });
  TcpNet::Updater* updater = client->lastComponent();

  for (int s = 1; s <= 100; ++s) {
    Second();
    ASSERT_LE(updater->HeartBeatNoReply.load(), 1) << s;
    if (updater->HeartBeatNoReply.load() == 1) {
      // The reply travels over a real socket while the clock is virtual. Without this wait, the
      // loop could run ahead to the next heartbeat and find two unanswered.
      ASSERT_TRUE(FramesUntil([&] { return updater->HeartBeatNoReply == 0; })) << s;
    }
  }
  // With 25 seconds between them, heartbeats leave in seconds 1, 26, 51 and 76; the next would be
  // due in second 101.
  EXPECT_EQ(server().stats().heartbeats, 4);
  EXPECT_EQ(invoked, 4);
  EXPECT_EQ(tenHandled, 0);
  EXPECT_EQ(disconnected, 0);
}

TEST_F(TcpNetTest, UnansweredHeartbeatsLeaveAt1_26_51And76AndTheFourthLosesTheConnection) {
  server().SetSilent(true);
  int connected = 0;
  int disconnected = 0;
  auto client = Connect(connected);
  client->OnDisconnected([&] { ++disconnected; });
  TcpNet::Updater* updater = client->lastComponent();

  std::vector<int> sentAt;
  for (int s = 1; s <= 76; ++s) {
    // Second() is spelled out here because the counter has to be read between the heartbeat
    // thread's step and the frame that reacts to it.
    clock().Advance(1.0);
    ASSERT_TRUE(clock().WaitForSleepers(1));
    // The counter rises by one per unanswered heartbeat, so a value above the number noted so far
    // means that one has just left. In second 26 it is 2 with one entry in the list, and 26 is
    // added.
    if (updater->HeartBeatNoReply.load() > static_cast<int>(sentAt.size())) sentAt.push_back(s);
    ASSERT_EQ(disconnected, 0) << s;
    Frame();
  }
  EXPECT_THAT(sentAt, ElementsAre(1, 26, 51, 76));
  EXPECT_EQ(disconnected, 1) << "in the frame after the fourth";
  EXPECT_EQ(updater->client(), nullptr);
  EXPECT_TRUE(server().WaitFor([](const GameServerStats& s) { return s.heartbeats == 4 && s.closeFrames == 1; }));
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "network is closed!"));

  // Closed: no heartbeat thread, no further report.
  for (int s = 0; s < 30; ++s) Second(0);
  // The next heartbeat would have been due in second 101, and the loop has run to second 106, so a
  // thread that was still alive would have shown itself.
  EXPECT_EQ(disconnected, 1);
  EXPECT_EQ(server().stats().heartbeats, 4);
}

TEST_F(TcpNetTest, HeartbeatsAreNotCountedInTheBackgroundAndOneGoesOutOnReturn) {
  server().SetSilent(true);
  int connected = 0;
  int disconnected = 0;
  auto client = Connect(connected);
  client->OnDisconnected([&] { ++disconnected; });
  TcpNet::Updater* updater = client->lastComponent();

  engine().SetFocus(false);
  EXPECT_TRUE(TcpNet::onBackEnd.load());
  for (int s = 1; s <= 200; ++s) {
    Second();
    // The server is silent, so counting in the background would reach the fourth unanswered
    // heartbeat in second 76 and drop the connection.
    ASSERT_EQ(updater->HeartBeatNoReply.load(), 0) << s;
  }
  // Seconds 1, 26 and so on up to 176 make eight; the next is due in second 201, just after the
  // loop.
  EXPECT_TRUE(server().WaitFor([](const GameServerStats& s) { return s.heartbeats == 8; }));

  engine().SetFocus(true);
  EXPECT_FALSE(TcpNet::onBackEnd.load());
  // Regaining focus sends a heartbeat at once, without the clock moving, and this one is counted:
  // 0 becomes 1 here, and the server's total goes from 8 to 9.
  EXPECT_EQ(updater->HeartBeatNoReply.load(), 1);
  EXPECT_TRUE(server().WaitFor([](const GameServerStats& s) { return s.heartbeats == 9; }));
  EXPECT_EQ(disconnected, 0);
}

TEST_F(TcpNetTest, ADisconnectCallbackThatReconnectsStaysArmedForTheNewConnection) {
  server().SetSilent(true);
  int connected = 0;
  int disconnected = 0;
  int reconnected = 0;
  auto client = Connect(connected);
  client->OnDisconnected([&, c = client.get()] {
    ++disconnected;
    // Runs inside the frame that reports the loss. What that frame still does to finish with the
    // old connection must not touch the new one or disarm the callback.
    c->Reconnect([&] { ++reconnected; });
  });

  for (int s = 1; s <= 76; ++s) Second(disconnected == 0 ? 1 : 0);
  ASSERT_EQ(disconnected, 1);
  ASSERT_TRUE(FramesUntil([&] { return reconnected == 1; })) << "the new connection was dropped";

  // Closes the second connection. It is reported only if the Reconnect made inside the callback
  // has armed that callback again.
  server().WaitForSession(1)->Close();
  ASSERT_TRUE(FramesUntil([&] { return disconnected == 2; }));
}

// ------------------------------------------------------------- reconnect and close

TEST_F(TcpNetTest, ReconnectKeepsHandlersAndTheUndispatchedQueue) {
  int connected = 0;
  int disconnected = 0;
  auto client = Connect(connected);
  client->OnDisconnected([&] { ++disconnected; });
  std::vector<Received> got;
  Record(*client, {21}, got);
  auto first = server().WaitForSession(0);
  first->Send(Cat({CipherFrame(21, "old 1"), CipherFrame(21, "old 2")}));
  // No frame runs between this and Reconnect, so both messages are still undispatched when the
  // connection is replaced.
  ASSERT_TRUE(WaitReal([&] { return client->PendingMessages() == 2; }));

  int reconnected = 0;
  client->Reconnect([&] { ++reconnected; });
  // The close frame went out on the old connection before the new one opened.
  EXPECT_TRUE(server().WaitFor([](const GameServerStats& s) { return s.closeFrames == 1 && s.sessionsOpened == 2; }));
  server().WaitForSession(1)->Send(CipherFrame(21, "new 1"));

  ASSERT_TRUE(FramesUntil([&] { return got.size() == 3; }));
  EXPECT_THAT(got, ElementsAre(Received{21, "old 1"}, Received{21, "old 2"}, Received{21, "new 1"}));
  // Each callback belongs to its own attempt: the second success calls the one passed to Reconnect
  // and leaves the first alone.
  EXPECT_EQ(connected, 1);
  EXPECT_EQ(reconnected, 1);
  EXPECT_EQ(disconnected, 0);
  EXPECT_EQ(log_.Lines(LogLevel::Info),
            (std::vector<std::string>{"服务器连接成功", "network is closed!", "服务器连接成功"}));

  // Reconnect armed the disconnect callback again.
  server().WaitForSession(1)->Close();
  ASSERT_TRUE(FramesUntil([&] { return disconnected == 1; }));
}

TEST_F(TcpNetTest, CloseAllRemovesTheUpdaterAndReconnectBringsANewOne) {
  int connected = 0;
  int disconnected = 0;
  auto client = Connect(connected);
  client->OnDisconnected([&] { ++disconnected; });
  std::vector<Received> got;
  Record(*client, {31}, got);
  // Kept because lastComponent() is null after CloseAll, while the host object lives on and
  // receives the next Updater.
  GameObject* host = client->lastComponent()->gameObject();

  client->CloseAll();
  EXPECT_EQ(client->lastComponent(), nullptr);
  // The client lets go of the Updater at once, but its removal from the host is checked only after
  // a frame.
  Frame();
  EXPECT_EQ(host->GetComponent<TcpNet::Updater>(), nullptr);
  EXPECT_TRUE(server().WaitFor([](const GameServerStats& s) { return s.closeFrames == 1; }));
  ASSERT_TRUE(clock().WaitForSleepers(0)) << "the heartbeat thread still runs";
  EXPECT_EQ(log_.Lines(LogLevel::Info), (std::vector<std::string>{"服务器连接成功", "network is closed!"}));

  int again = 0;
  client->Reconnect([&] { ++again; });
  auto* updater = host->GetComponent<TcpNet::Updater>();
  ASSERT_NE(updater, nullptr);
  EXPECT_EQ(client->lastComponent(), updater);
  ASSERT_TRUE(FramesUntil([&] { return again == 1; }));
  server().WaitForSession(1)->Send(CipherFrame(31, "still here"));
  ASSERT_TRUE(FramesUntil([&] { return got.size() == 1; }));
  EXPECT_THAT(got, ElementsAre(Received{31, "still here"}));
  // Closing on purpose is not a loss, so the disconnect callback stays silent throughout.
  EXPECT_EQ(disconnected, 0);
}

TEST_F(TcpNetTest, QuittingClosesTheClient) {
  int connected = 0;
  auto client = Connect(connected);
  GameObject* host = client->lastComponent()->gameObject();
  Application::Quit();
  Frame();
  EXPECT_TRUE(server().WaitFor([](const GameServerStats& s) { return s.closeFrames == 1; }));
  // The removal of the Updater gets another frame after the close before it is checked.
  Frame();
  EXPECT_EQ(host->GetComponent<TcpNet::Updater>(), nullptr);
}

// The server's commands, sent by a client as the scripts would.
TEST_F(TcpNetTest, TheServerPushesOnRequest) {
  int connected = 0;
  auto client = Connect(connected);
  std::vector<Received> got;
  Record(*client, {44}, got);
  // The command's plaintext is a count, the id to push and the text: 4 + 4 + 6 = 14 bytes,
  // encrypted as a whole into 16.
  Bytes args;
  AppendInt(args, 3);
  AppendInt(args, 44);
  const Bytes text = BytesOf("pushed");
  args.insert(args.end(), text.begin(), text.end());
  client->SendDataToServer(RawFrame(GameServerSession::kPushCommand, Des::Encrypt(args, Key(), Iv()).value()));

  ASSERT_TRUE(FramesUntil([&] { return got.size() == 3; }));
  EXPECT_THAT(got, ElementsAre(Received{44, "pushed"}, Received{44, "pushed"}, Received{44, "pushed"}));
}

// Real-time wait until `value()` has not changed for `quiet`; false after
// `timeout`. For a background reader that is expected to stop by itself.
bool WaitUntilSteady(const std::function<std::size_t()>& value, std::chrono::milliseconds quiet = 200ms,
                     std::chrono::milliseconds timeout = 20s) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::size_t last = value();
  auto since = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
    const std::size_t now = value();
    if (now != last) {
      // A change restarts the quiet period, so success means that the samples, taken about every 5
      // ms, agreed for the whole of `quiet`.
      last = now;
      since = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - since >= quiet) {
      return true;
    }
  }
  return false;
}

TEST_F(TcpNetTest, AFloodIsHeldInTheSocketWhileTheMainThreadIsBehindAndArrivesWhole) {
  int connected = 0;
  auto client = Connect(connected);
  std::size_t count = 0;
  // && binds tighter than ?:, so this adds 1 for a payload that is present and empty, and 0
  // otherwise.
  client->RegistFunc(12, [&](std::optional<Bytes> data) { count += data && data->empty() ? 1 : 0; });
  // 8 MB of empty frames: more than the queue bound and more than loopback
  // buffers take, so an unbounded reader would queue all of them.
  constexpr std::size_t kFrames = 1'000'000;
  server().WaitForSession(0)->Push(12, {}, static_cast<int>(kFrames));

  ASSERT_TRUE(WaitUntilSteady([&] { return client->PendingMessages(); }));
  const std::size_t held = client->PendingMessages();
  // The reader stops once past the bound; one read (at most a buffer of
  // 8-byte frames) may overshoot it.
  EXPECT_LE(held, ReceiveQueue<TcpNet>::kMaxPendingRecords + ReassemblyBuffer::kSize / 8);
  // The overshoot allowed above is 3,145,728 / 8 = 393,216 records. Staying below kFrames as well
  // shows that the reader paused and did not just reach the end.
  EXPECT_LT(held, kFrames);

  Frame();
  EXPECT_LE(count, held) << "a frame dispatches no more than was queued when it began";
  // Dispatching makes room in the queue, which lets the reader go on with what waited in the
  // socket, so the whole flood arrives over many frames.
  ASSERT_TRUE(FramesUntil([&] { return count >= kFrames; }, 60s));
  EXPECT_EQ(count, kFrames);
}

TEST_F(TcpNetTest, FramesArrivingDuringADispatchWaitForTheNextFrame) {
  int connected = 0;
  auto client = Connect(connected);
  auto session = server().WaitForSession(0);
  std::vector<std::string> got;
  client->RegistFunc(9, [&](std::optional<Bytes> data) {
    got.push_back(TextOf(data.value()));
    if (got.back() == "a") {
      // More arrives while this frame is dispatching.
      session->Send(Cat({CipherFrame(9, "c"), CipherFrame(9, "d")}));
      // "a" has already been taken from the queue, so "b", "c" and "d" make three. Waiting here
      // ensures that the new frames are queued while this dispatch is still running.
      ASSERT_TRUE(WaitReal([&] { return client->PendingMessages() == 3; }));
    }
  });
  session->Send(Cat({CipherFrame(9, "a"), CipherFrame(9, "b")}));
  ASSERT_TRUE(WaitReal([&] { return client->PendingMessages() == 2; }));
  Frame();
  EXPECT_THAT(got, ElementsAre("a", "b"));
  Frame();
  EXPECT_THAT(got, ElementsAre("a", "b", "c", "d"));
}

TEST_F(TcpNetTest, ADispatchPastItsTimeBudgetLeavesTheRestForLaterFramesInOrder) {
  int connected = 0;
  auto client = Connect(connected);
  std::vector<int> got;
  // Each handler takes a millisecond of the engine's time.
  client->RegistFunc(9, [&](std::optional<Bytes> data) {
    got.push_back(std::stoi(TextOf(data.value())));
    // Moving the engine's clock by hand makes the budget run out at the same point however fast
    // the machine is.
    clock().Advance(0.001);
  });
  Bytes all;
  for (int i = 0; i < 200; ++i) all = Cat({all, CipherFrame(9, std::to_string(i))});
  server().WaitForSession(0)->Send(all);
  // With everything queued beforehand, a frame that stops early can only have stopped because of
  // its budget.
  ASSERT_TRUE(WaitReal([&] { return client->PendingMessages() == 200; }));

  Frame();
  // The exact budget is left open: at least one message must get through, and fewer than 100 at
  // one millisecond each.
  EXPECT_GT(got.size(), 0u);
  EXPECT_LT(got.size(), 100u) << "a frame of 200 one-millisecond handlers kept going";
  ASSERT_TRUE(FramesUntil([&] { return got.size() >= 200; }));
  std::vector<int> expected(200);
  for (int i = 0; i < 200; ++i) expected[static_cast<std::size_t>(i)] = i;
  EXPECT_EQ(got, expected);
}

TEST_F(TcpNetTest, AServerThatStopsReadingEndsTheConnectionInsteadOfGrowingTheSendQueue) {
  const LoopbackPort deaf(/*listening=*/true);
  int connected = 0;
  int disconnected = 0;
  auto client = TcpNet::NewInstance("127.0.0.1", deaf.port(), Host(), [&] { ++connected; });
  client->OnDisconnected([&] { ++disconnected; });
  ASSERT_TRUE(FramesUntil([&] { return connected > 0; }));

  // 40 MiB: far more than loopback buffers hold, so most of it would wait.
  const Bytes frame = RawFrame(7, Bytes(std::size_t{1} << 20, 0x5A));
  // A frame is 1,048,576 + 8 bytes. Eight of them waiting whole make 8,388,672, already above the
  // 8,388,608 named in the message below, so 40 leave ample room for what the sockets take. The
  // loop stops at the loss, because a later send would fail for lack of a connection.
  for (int i = 0; i < 40 && disconnected == 0; ++i) {
    client->SendDataToServer(frame);
    // The loss is reported from a frame, so one has to run after each send for the loop to notice
    // it.
    Frame();
  }
  ASSERT_TRUE(FramesUntil([&] { return disconnected > 0; }));
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(disconnected, 1);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "TcpNet: more than 8388608 bytes wait to be sent; connection lost"));
}

}  // namespace
}  // namespace vexora::tcptest
