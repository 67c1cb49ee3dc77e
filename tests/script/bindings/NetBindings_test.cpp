#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ScriptTestSupport.h"
#include "vexora/core/Engine.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/LogCapture.h"
#include "vexora/devserver/GameServer.h"
#include "vexora/devserver/GameServerSession.h"
#include "vexora/devserver/KcpGameServer.h"
#include "vexora/devserver/TcpGameServer.h"
#include "vexora/script/MetadataImage.h"
#include "vexora/script/ScriptBindings.h"
#include "vexora_test/NetKeyEngine.h"
#include "vexora_test/SteppedClock.h"
#include "vexora_test/TempDir.h"

namespace vexora {
namespace {

using namespace std::chrono_literals;

constexpr const char* kKey = "scrKey01";
constexpr const char* kIv = "scrIV-02";

GameServer::Key Key8(const char* text) {
  GameServer::Key key{};
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(text[i]);
  return key;
}

std::string ClientName(const ::testing::TestParamInfo<const char*>& client) { return client.param; }

// The scripts' side of a conversation with the test game server. The
// chunk below is what a gameplay script writes: it builds frames with the
// byte and cipher helpers and keeps what its handlers get in globals.
constexpr const char* kClientScript = R"lua(
  KEY, IV = "scrKey01", "scrIV-02"
  connected, disconnected, invoked, echoed = 0, 0, 0, 0
  echoes = {}

  function Frame(id, plain)
    local payload = Des.Encrypt(plain, KEY, IV)
    return NET.IntoBytesBigEnd(4 + #payload) .. NET.IntoBytesBigEnd(id) .. payload
  end

  function Open(addr, port)
    local host = GameObject.Create("Net").transform
    client = NET.NewInstance(addr, port, host, function() connected = connected + 1 end)
    client:OnDisconnected(function() disconnected = disconnected + 1 end)
    client:SetReceiveInvoke(function() invoked = invoked + 1 end)
    client[REGISTER](client, 1001, function(data)
      echoes[#echoes + 1] = data == nil and "<nil>" or data
      echoed = #echoes
    end)
  end
)lua";

// An engine on a stepped clock with the test key, a script host, and the
// test game server over TCP or KCP on a free loopback port.
class NetBindings : public ::testing::TestWithParam<const char*> {
 protected:
  NetBindings() : clock_(std::make_shared<test::SteppedClock>()), server_(Key8(kKey), Key8(kIv)) {
    EngineOptions o;
    o.clock = clock_;
    o.wall_clock = clock_;
    engine_ = test::NetKeyEngine(dir_.path(), kKey, kIv, std::move(o));
    scripts_ = std::make_unique<test::SignedScripts>();
    if (Tcp())
      listener_ = std::make_unique<TcpGameServer>(server_);
    else
      listener_ = std::make_unique<KcpGameServer>(server_);
    scripts_->MustRun(std::string("NET, REGISTER = ") + (Tcp() ? "TcpNet, 'RegistFunc'" : "UDPNet, 'RegisterFunc'"));
    scripts_->MustRun(kClientScript);
  }
  ~NetBindings() override {
    // The clients go with the engine's objects and the scripts' handles,
    // before the server.
    engine_.reset();
    scripts_.reset();
    listener_->Stop();
  }

  static bool Tcp() { return std::string(GetParam()) == "TcpNet"; }
  std::uint16_t port() const { return listener_->port(); }

  // Frames until `done` holds; false after a bounded real time. The KCP
  // link's timers run on virtual time, so the UDP client's frames move it
  // by 20 ms (heartbeats, answered by the server, may then pass through
  // the receive invoke); the TCP client's frames do not move it.
  bool FramesUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      if (!Tcp()) clock_->Advance(0.02);
      engine_->Tick();
      std::this_thread::sleep_for(200us);
    }
    return true;
  }

  std::string Global(const char* name) { return scripts_->Global(name); }
  void Run(const std::string& code) { scripts_->MustRun(code); }

  LogCapture log_;
  test::TempDir dir_;
  std::shared_ptr<test::SteppedClock> clock_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<test::SignedScripts> scripts_;
  GameServer server_;
  std::unique_ptr<GameServerListener> listener_;
};

TEST_P(NetBindings, AnEncryptedFrameFromTheScriptsComesBackToTheirHandlerInALaterFrame) {
  Run("Open('127.0.0.1', " + std::to_string(port()) + ")");
  ASSERT_TRUE(FramesUntil([&] { return Global("connected") == "1"; }));
  EXPECT_EQ(Global("disconnected"), "0");

  Run(R"lua(
    client:SendDataToServer(Frame(1001, "你好, server"))
    client:SendDataToServer(Frame(1001, "\0\1\255 binary"))
    sent_echoes = #echoes  -- nothing is dispatched inside the call that sends
  )lua");
  ASSERT_TRUE(FramesUntil([&] { return Global("echoed") == "2"; }));
  Run("first, second = echoes[1], echoes[2]; invoked_enough = invoked >= 2");
  EXPECT_EQ(Global("sent_echoes"), "0");
  EXPECT_EQ(Global("invoked_enough"), "true");
  EXPECT_EQ(Global("first"), "你好, server");
  EXPECT_EQ(Global("second"), std::string("\0\1\xff binary", 10));

  // What the server got is the scripts' frame: the payload as encrypted.
  const GameServerStats stats = server_.stats();
  ASSERT_EQ(stats.frames.size(), 2u);
  EXPECT_EQ(stats.frames[0].id, 1001);
  auto plain = server_.Decrypt(stats.frames[0].payload);
  ASSERT_TRUE(plain);
  EXPECT_EQ(std::string(plain->begin(), plain->end()), "你好, server");
  EXPECT_EQ(Global("connected"), "1");
}

TEST_P(NetBindings, AFrameForAnIdWithoutAHandlerIsDroppedWithAWarning) {
  Run("Open('127.0.0.1', " + std::to_string(port()) + ")");
  ASSERT_TRUE(FramesUntil([&] { return Global("connected") == "1"; }));
  Run("client:SendDataToServer(Frame(1002, 'nobody'))");
  ASSERT_TRUE(FramesUntil([&] { return !log_.Lines(LogLevel::Warning).empty(); }));
  EXPECT_EQ(log_.Lines(LogLevel::Warning), std::vector<std::string>{"消息id ->1002 没有注册"});
}

TEST_P(NetBindings, AHandlerThatFailsIsLoggedAndTheNextMessageStillArrives) {
  Run("Open('127.0.0.1', " + std::to_string(port()) + ")");
  ASSERT_TRUE(FramesUntil([&] { return Global("connected") == "1"; }));
  Run(R"lua(
    client[REGISTER](client, 1003, function(data) error("bad handler") end)
    client:SendDataToServer(Frame(1003, "a"))
    client:SendDataToServer(Frame(1001, "b"))
  )lua");
  ASSERT_TRUE(FramesUntil([&] { return Global("echoed") == "1"; }));
  Run("got = echoes[1]");
  EXPECT_EQ(Global("got"), "b");
  const auto errors = log_.Lines(LogLevel::Error);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("bad handler"), std::string::npos) << errors.front();
}

TEST_P(NetBindings, AddressAndPortReadAsTheClientHasThem) {
  Run("Open('127.0.0.1', " + std::to_string(port()) + ")");
  Run(R"lua(
    client:ChangeAddrPort("127.0.0.2", 70000)
    addr, url = client:GetNetAddr(), client:GetNetUrl()
    port = client:GetNetPort()
  )lua");
  EXPECT_EQ(Global("addr"), "127.0.0.2");
  // The UDP client keeps its port in 16 bits.
  EXPECT_EQ(Global("port"), Tcp() ? "70000" : "4464");
  EXPECT_EQ(Global("url"), Tcp() ? "127.0.0.2:70000" : "127.0.0.2:4464");
}

TEST_P(NetBindings, TheFrameStaticsAreTheWireFormats) {
  Run(R"lua(
    hb = Hex.Encode(NET.heartBeatBytes)
    close = Hex.Encode(NET.closeBytes)
    id = NET.heartBeatId
    n = NET.BytesToIntBigEnd(NET.IntoBytesBigEnd(-2))
    short = tostring(NET.BytesToIntBigEnd("\1\2"))
    plain = NET.DecryptFromBytes(Des.Encrypt("abc", KEY, IV), KEY, IV)
    broken = tostring(NET.DecryptFromBytes("1234567", KEY, IV))
  )lua");
  EXPECT_EQ(Global("hb"), "040000000a000000");
  EXPECT_EQ(Global("close"), "0400000000000000");
  EXPECT_EQ(Global("id"), "10");
  EXPECT_EQ(Global("n"), "-2");
  EXPECT_EQ(Global("short"), "nil");
  EXPECT_EQ(Global("plain"), "abc");
  EXPECT_EQ(Global("broken"), "nil");
}

TEST_P(NetBindings, WrongArgumentsAreScriptErrors) {
  struct Case {
    const char* call;
    const char* message;
  };
  const Case cases[] = {
      {"NET.NewInstance('127.0.0.1', 1, nil)", "Transform expected"},
      {"NET.NewInstance('127.0.0.1', 2^40, GameObject.Create('x').transform)", "32-bit"},
      {"client.GetNetUrl({})", "expected"},
      {"client:SendDataToServer(5)", "string expected"},
      {"NET.NewInstance('127.0.0.1', 1, GameObject.Create('x').transform, 5)", "function expected"},
  };
  Run("Open('127.0.0.1', " + std::to_string(port()) + ")");
  for (const Case& c : cases) {
    Run(std::string("ok, why = pcall(function() return ") + c.call + " end)");
    EXPECT_EQ(Global("ok"), "false") << c.call;
    EXPECT_NE(Global("why").find(c.message), std::string::npos) << c.call << ": " << Global("why");
  }
}

INSTANTIATE_TEST_SUITE_P(Clients, NetBindings, ::testing::Values("TcpNet", "UDPNet"),
                         ClientName);

// The TCP client sees the server close its side at once; OnDisconnected
// fires in a frame, once, and again only after Reconnect armed it.
using TcpNetBindings = NetBindings;

TEST_P(TcpNetBindings, OnDisconnectedFiresOnceWhenTheServerCloses) {
  Run("Open('127.0.0.1', " + std::to_string(port()) + ")");
  ASSERT_TRUE(FramesUntil([&] { return Global("connected") == "1"; }));
  auto session = server_.WaitForSession(0);
  ASSERT_TRUE(session);
  session->Close();
  ASSERT_TRUE(FramesUntil([&] { return Global("disconnected") == "1"; }));
  for (int i = 0; i < 20; ++i) engine_->Tick();
  EXPECT_EQ(Global("disconnected"), "1");

  // Reconnect with a new connected callback; the handlers stay.
  Run(R"lua(client:Reconnect(function() reconnected = true end))lua");
  ASSERT_TRUE(FramesUntil([&] { return Global("reconnected") == "true"; }));
  Run("client:SendDataToServer(Frame(1001, 'again'))");
  ASSERT_TRUE(FramesUntil([&] { return Global("echoed") == "1"; }));
  Run("got = echoes[1]");
  EXPECT_EQ(Global("got"), "again");
  EXPECT_EQ(Global("connected"), "1");
}

INSTANTIATE_TEST_SUITE_P(Tcp, TcpNetBindings, ::testing::Values("TcpNet"),
                         ClientName);

// Each client keeps its own spelling of the registration, and the module's
// image (what the content build writes) describes both.
TEST(NetBindingsModule, IsBuiltInAndItsImageDescribesBothClients) {
  auto image = MetadataImage::FromBindings("net");
  ASSERT_TRUE(image);
  ScriptModuleInterface module;
  ASSERT_EQ(MetadataImage::Read(*image, module), LoadImageErrorCode::OK);
  auto members = [&](const std::string& cls) {
    std::vector<std::string> out;
    for (const auto& c : module.classes)
      if (c.name == cls)
        for (const auto& m : c.members) out.push_back(m.name);
    return out;
  };
  const auto tcp = members("TcpNet");
  const auto udp = members("UDPNet");
  EXPECT_NE(std::find(tcp.begin(), tcp.end(), "RegistFunc"), tcp.end());
  EXPECT_EQ(std::find(tcp.begin(), tcp.end(), "RegisterFunc"), tcp.end());
  EXPECT_NE(std::find(udp.begin(), udp.end(), "RegisterFunc"), udp.end());
  for (const char* name : {"NewInstance", "SendDataToServer", "OnDisconnected", "Reconnect", "CloseAll",
                           "ChangeAddrPort", "GetNetUrl", "DecryptFromBytes", "IntoBytesBigEnd",
                           "BytesToIntBigEnd"}) {
    EXPECT_NE(std::find(tcp.begin(), tcp.end(), name), tcp.end()) << name;
    EXPECT_NE(std::find(udp.begin(), udp.end(), name), udp.end()) << name;
  }
}

}  // namespace
}  // namespace vexora
