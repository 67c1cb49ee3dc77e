// Runs the built vexora-net-probe against the test game server (its library,
// listening on 127.0.0.1 in this process) over both transports, and with
// bad command lines.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "vexora/devserver/GameServer.h"
#include "vexora/devserver/KcpGameServer.h"
#include "vexora/devserver/TcpGameServer.h"
#include "vexora_test/TempDir.h"
#include "vexora_test/ToolRun.h"
#include "vexora_test/UnusedPort.h"

namespace vexora {
namespace {

namespace fs = std::filesystem;

using test::ToolRun;

// Each test starts the tool through this helper, which passes the arguments and the test's scratch
// directory to RunTool and hands back exit status, stdout lines and stderr.
ToolRun Probe(const std::vector<std::string>& args, const fs::path& scratch) {
  return test::RunTool(VEXORA_NET_PROBE_TOOL, args, scratch);
}

// Key and IV "12345678": DES-CBC of "hello" is b31a98651ab0abe4 (a known
// answer, computed with an independent DES).
constexpr const char* kKey = "12345678";
// The same eight bytes as kKey in the form the server takes. The two must stay equal: the probe
// gets its key from the settings file, and the expected plaintext depends on both sides agreeing.
const GameServer::Key kKey8{'1', '2', '3', '4', '5', '6', '7', '8'};
// Frames: length (4 + payload), id, payload; integers least significant
// byte first.
constexpr const char* kHelloFrame = "0c000000d2040000b31a98651ab0abe4";  // id 1234, "hello"
// The length counts only the id here, so 4 is the smallest value a frame can carry and the whole
// frame is 8 bytes.
constexpr const char* kEmptyFrame = "0400000037000000";                  // id 55, no payload
// id 77 with 8 bytes that decrypt to d2316528bb82be6f: bad padding.
constexpr const char* kGarbageFrame = "0c0000004d0000000001020304050607";

// Gives each test a fresh directory with a valid settings file and a server object using the same
// key and IV. The object has no transport of its own; a test attaches a TCP or KCP listener to it
// where it needs one.
class VexoraNetProbe : public ::testing::Test {
 protected:
  VexoraNetProbe() : server_(kKey8, kKey8) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a probe can read it.
    std::ofstream(settings()) << R"({"NetKey":")" << kKey << R"(","NetIV":")" << kKey << R"("})";
  }

  fs::path settings() const { return dir_ / "BuildSettings.json"; }

  // The constructor body and settings() build paths from this directory, and it must outlive every
  // tool run in the test.
  test::TempDir dir_;
  GameServer server_;
};

TEST_F(VexoraNetProbe, TcpSendsOnConnectAndPrintsTheDecryptedEcho) {
  TcpGameServer tcp(server_);
  const ToolRun r = Probe({"tcp", "127.0.0.1", std::to_string(tcp.port()), "--settings", settings().string(), "--send",
                           kHelloFrame, "--seconds", "1.5"},
                          dir_.path());
  ASSERT_EQ(r.status, 0) << r.err;
  // 68656c6c6f is "hello" in hex, so the payload made the round trip and was decrypted. The
  // connected event has to come before the first frame.
  EXPECT_EQ(r.Lines(), (std::vector<std::string>{R"({"event":"connected"})", R"({"id":1234,"data":"68656c6c6f"})"}))
      << r.err;
  // Read after the probe has exited. Exactly one frame shows that a single --send is transmitted
  // once, and the id shows the server parsed it.
  const GameServerStats stats = server_.stats();
  ASSERT_EQ(stats.frames.size(), 1u);
  EXPECT_EQ(stats.frames[0].id, 1234);
}

// An empty payload prints as "" and one that fails to decrypt as null, so the two stay
// distinguishable. Sending the good frame last shows that a bad payload doesn't end the session,
// and the list comparison also fixes the order.
TEST_F(VexoraNetProbe, KcpPrintsEmptyAndUndecryptablePayloads) {
  KcpGameServer kcp(server_);
  const ToolRun r = Probe({"kcp", "127.0.0.1", std::to_string(kcp.port()), "--settings", settings().string(), "--send",
                           kEmptyFrame, "--send", kGarbageFrame, "--send", kHelloFrame, "--seconds", "1.5"},
                          dir_.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Lines(), (std::vector<std::string>{R"({"event":"connected"})", R"({"id":55,"data":""})",
                                               R"({"id":77,"data":null})", R"({"id":1234,"data":"68656c6c6f"})"}))
      << r.err;
}

// The vexora-devserver tool as a user starts it, with its two listening
// ports read from its first lines; stopped with SIGTERM.
class DevServerProcess {
 public:
  // Starts the tool with its stdout on a pipe and blocks until both ports are known or the output
  // ends. Failures aren't thrown: a port left at 0 is the sign, so callers must check both before
  // use.
  explicit DevServerProcess(const fs::path& settings) {
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // Named so that the pointer from c_str() in argv stays valid until posix_spawn has returned.
    const std::string path = settings.string();
    char* argv[] = {const_cast<char*>(VEXORA_DEVSERVER_TOOL), const_cast<char*>("--settings"),
                    const_cast<char*>(path.c_str()), nullptr};
    const int spawned = posix_spawn(&pid_, VEXORA_DEVSERVER_TOOL, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // posix_spawn returns an error number rather than setting pid_ reliably, so pid_ goes back to
    // -1 to keep the destructor from signalling some other process.
    if (spawned != 0) {
      pid_ = -1;
      ::close(out[0]);
      return;
    }
    out_ = ::fdopen(out[0], "r");
    char line[256];
    // The parent has closed its write end by now, so fgets returns null if the tool exits early,
    // instead of waiting forever.
    while ((tcp_ == 0 || kcp_ == 0) && std::fgets(line, sizeof line, out_) != nullptr) {
      int port = 0;
      if (std::sscanf(line, "listening tcp 127.0.0.1:%d", &port) == 1) tcp_ = port;
      if (std::sscanf(line, "listening kcp 127.0.0.1:%d", &port) == 1) kcp_ = port;
    }
  }
  // Waiting after the signal reaps the child, so no zombie remains. The pipe is closed last, so
  // output written during shutdown still has a reader.
  ~DevServerProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    if (out_ != nullptr) std::fclose(out_);
  }
  // A copy would signal the same pid and close the same stream twice.
  DevServerProcess(const DevServerProcess&) = delete;
  DevServerProcess& operator=(const DevServerProcess&) = delete;

  int tcp() const { return tcp_; }
  int kcp() const { return kcp_; }

 private:
  pid_t pid_ = -1;
  FILE* out_ = nullptr;
  // 0 means not reported yet; the constructor's read loop and the test's assertions both rely on
  // it.
  int tcp_ = 0;
  int kcp_ = 0;
};

TEST_F(VexoraNetProbe, TalksToTheDevServerToolOverBothTransports) {
  DevServerProcess devserver(settings());
  // A failed ASSERT returns from the test, and the destructor still stops the tool on that path.
  ASSERT_NE(devserver.tcp(), 0) << "vexora-devserver did not report its TCP port";
  ASSERT_NE(devserver.kcp(), 0) << "vexora-devserver did not report its KCP port";
  for (const auto& [transport, port] : {std::pair{"tcp", devserver.tcp()}, std::pair{"kcp", devserver.kcp()}}) {
    SCOPED_TRACE(transport);
    const ToolRun r = Probe({transport, "127.0.0.1", std::to_string(port), "--settings", settings().string(), "--send",
                             kHelloFrame, "--seconds", "1.5"},
                            dir_.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Lines(), (std::vector<std::string>{R"({"event":"connected"})", R"({"id":1234,"data":"68656c6c6f"})"}))
        << r.err;
  }
}

TEST_F(VexoraNetProbe, TcpWithoutServerReportsTheLossAndFails) {
  const ToolRun r = Probe({"tcp", "127.0.0.1", std::to_string(test::UnusedLoopbackPort(SOCK_STREAM)), "--settings",
                           settings().string(), "--send", kHelloFrame, "--seconds", "1"},
                          dir_.path());
  EXPECT_EQ(r.status, 1);
  // No connected event may appear when nothing listens on the port; the loss is the only line on
  // stdout, and the exit status is 1.
  EXPECT_EQ(r.Lines(), (std::vector<std::string>{R"({"event":"disconnected"})"})) << r.err;
}

TEST_F(VexoraNetProbe, SettingsProblemsAreOneLineErrors) {
  const ToolRun missing =
      Probe({"tcp", "127.0.0.1", "7601", "--settings", (dir_ / "nope.json").string()}, dir_.path());
  // A missing file exits with 2, as bad command lines do, whereas a file that exists but lacks
  // NetKey exits with 1.
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("nope.json"), std::string::npos) << missing.err;
  EXPECT_NE(missing.err.find("is missing"), std::string::npos) << missing.err;

  std::ofstream(dir_ / "nokey.json") << R"({"NetIV":"12345678"})";
  const ToolRun noKey =
      Probe({"tcp", "127.0.0.1", "7601", "--settings", (dir_ / "nokey.json").string()}, dir_.path());
  EXPECT_EQ(noKey.status, 1);
  EXPECT_NE(noKey.err.find("NetKey"), std::string::npos) << noKey.err;
  // Exactly one newline means the message stands alone, without the usage text that follows
  // command line errors.
  EXPECT_EQ(std::count(noKey.err.begin(), noKey.err.end(), '\n'), 1) << noKey.err;
  EXPECT_TRUE(noKey.Lines().empty());
}

TEST_F(VexoraNetProbe, HelpGoesToStdout) {
  const ToolRun r = Probe({"--help"}, dir_.path());
  EXPECT_EQ(r.status, 0);
  ASSERT_FALSE(r.Lines().empty());
  // rfind with position 0 can match only at the start, so this is a "starts with" test.
  EXPECT_EQ(r.Lines()[0].rfind("Usage: vexora-net-probe", 0), 0u);
}

// One rejected command line; args leaves out the program name.
struct BadLine {
  std::vector<std::string> args;
  std::string reason;  // part of the first line on stderr
};

TEST_F(VexoraNetProbe, BadCommandLinesExitWithUsage) {
  // Several cases sit just past a limit: 65536 is one above the highest port, 1e999 overflows a
  // double, "abc" has an odd number of hex digits, and 0400000037 is 5 bytes where length and id
  // alone take 8.
  const std::vector<BadLine> cases = {
      {{}, "needs tcp|kcp, HOST and PORT"},
      {{"tcp", "127.0.0.1"}, "needs tcp|kcp, HOST and PORT"},
      {{"udp", "127.0.0.1", "7601"}, "tcp or kcp"},
      {{"tcp", "", "7601"}, "HOST is empty"},
      {{"tcp", "127.0.0.1", "0"}, "PORT needs"},
      {{"tcp", "127.0.0.1", "65536"}, "PORT needs"},
      {{"tcp", "127.0.0.1", "76x"}, "PORT needs"},
      {{"tcp", "127.0.0.1", "7601", "--seconds", "nan"}, "--seconds needs"},
      {{"tcp", "127.0.0.1", "7601", "--seconds", "-1"}, "--seconds needs"},
      {{"tcp", "127.0.0.1", "7601", "--seconds", "inf"}, "--seconds needs"},
      {{"tcp", "127.0.0.1", "7601", "--seconds", "1e999"}, "--seconds needs"},
      {{"tcp", "127.0.0.1", "7601", "--seconds"}, "--seconds needs a value"},
      {{"tcp", "127.0.0.1", "7601", "--frames", "0"}, "--frames needs"},
      {{"tcp", "127.0.0.1", "7601", "--frames", "2.5"}, "--frames needs"},
      {{"tcp", "127.0.0.1", "7601", "--send", "abc"}, "--send needs hex"},
      {{"tcp", "127.0.0.1", "7601", "--send", "zz00000000000000"}, "--send needs hex"},
      {{"tcp", "127.0.0.1", "7601", "--send", "0400000037"}, "at least 8 bytes"},
      {{"tcp", "127.0.0.1", "7601", "--id", "x"}, "--id needs"},
      {{"tcp", "127.0.0.1", "7601", "--verbose"}, "unknown option \"--verbose\""},
  };
  for (const BadLine& c : cases) {
    std::string shown;
    // Brackets keep empty arguments visible in a failure trace: the empty HOST case shows as
    // "[tcp] [] [7601] ".
    for (const auto& a : c.args) shown += "[" + a + "] ";
    SCOPED_TRACE(shown);
    const ToolRun r = Probe(c.args, dir_.path());
    EXPECT_EQ(r.status, 2);
    // The reason must be in the first line, so that a match in the usage text below it doesn't
    // count. Without a newline, find gives npos and substr takes the whole text.
    const std::string first = r.err.substr(0, r.err.find('\n'));
    EXPECT_EQ(first.rfind("vexora-net-probe: ", 0), 0u) << r.err;
    EXPECT_NE(first.find(c.reason), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Usage: vexora-net-probe"), std::string::npos);
    EXPECT_TRUE(r.Lines().empty());
  }
}

}  // namespace
}  // namespace vexora
