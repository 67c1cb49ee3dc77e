/*
 * These tests drive the UtilsExtend functions through a real engine, a loopback HTTP server, raw
 * sockets and a recording Android bridge. The download and POST tests start a coroutine on the
 * fixture's host, tick the engine until the cache, a callback or the log changes, and then check
 * what was left behind. The port tests hold real sockets open while they read the port list. The
 * toast tests compare the sequence of Java calls that the bridge recorded. The file cache, the
 * log, the clipboard and the installed bridge are shared state, so the order of set-up, clearing
 * and checking matters within a test.
 */
#include "vexora/services/UtilsExtendServices.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../assets/support/LoopbackServer.h"
#include "ServicesFixture.h"
#include "services/detail/PostRequests.h"
#include "vexora/core/Clipboard.h"
#include "vexora/services/AndroidBridge.h"
#include "vexora/services/DesktopAndroidHost.h"
#include "vexora_test/UnusedPort.h"

namespace vexora {
namespace {

using namespace UtilsExtend;
namespace fs = std::filesystem;

// The bytes of the text without a terminating zero, to compare with a cached body. UTF-8 text
// gives more bytes than characters.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// --- The data folder --------------------------------------------------------

TEST(StreamPath, IsThePackagedFolderOrThePackageAssetsUrl) {
  struct Case {
    RuntimePlatform platform;
    const char* packaged;
    const char* path;
  };
  // A packaged path gets one closing slash, and one that already has it is not given a second:
  // both /opt/game/data and /opt/game/data/ end as /opt/game/data/. An empty path becomes ./ so
  // that a name appended to it stays relative and does not start at the root. Android wraps the
  // package path in a jar URL instead.
  const Case cases[] = {
      {RuntimePlatform::Android, "/data/app/x/base.apk", "jar:file:///data/app/x/base.apk!/assets/"},
      {RuntimePlatform::LinuxPlayer, "/opt/game/data", "/opt/game/data/"},
      {RuntimePlatform::LinuxPlayer, "/opt/game/data/", "/opt/game/data/"},
      {RuntimePlatform::LinuxEditor, "relative/data", "relative/data/"},
      {RuntimePlatform::LinuxPlayer, "", "./"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EngineOptions options;
    options.platform = c.platform;
    options.streaming_assets_path = c.packaged;
    Engine engine(options);
    EXPECT_EQ(StreamPath(), c.path);
    // The second call must agree with the first while the same engine is alive. The next round
    // builds a new engine with other options, so a value kept from an earlier engine would fail
    // the check above.
    EXPECT_EQ(StreamPath(), c.path) << "kept";
  }
}

TEST(FileOrFolderName, IsThePartAfterTheLastSeparator) {
  // Both slash kinds separate, and the last of either one wins: a\b/c gives c. A path that ends in
  // a separator has an empty name, and one without a separator is returned whole.
  const std::pair<const char*, const char*> cases[] = {
      {"a/b/c.txt", "c.txt"},          {"a\\b\\", ""}, {"c.txt", "c.txt"}, {"a\\b/c", "c"}, {"/", ""}, {"", ""},
      {"目录/文件.json", "文件.json"},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(FileOrFolderName(path), name) << path;
}

class DataFolderTest : public test::ServicesFixture {};

TEST_F(DataFolderTest, LoadAllFilesListsTheFilesDirectlyInAFolder) {
  // The set holds one name for each rule checked below: a second extension after .json, a name
  // outside ASCII, a file of another type, and a file one folder deeper that must not be listed.
  for (const char* name : {"b.json", "a.json", "中文.json", "note.txt", "x.json.bak", "sub/deep.json"})
    WriteDataFile(std::string("cfg/") + name, "{}");
  const std::string folder = StreamPath() + "cfg/";
  // Takes the names by value and puts the folder in front, since the listing returns full paths
  // built on StreamPath().
  auto full = [&](std::vector<std::string> names) {
    for (auto& name : names) name = folder + name;
    return names;
  };
  // The expected order is by bytes, not by the order of writing. The first byte of 中 in UTF-8 is
  // 0xE4, above any ASCII letter, so that file comes last.
  const std::vector<std::string> all = full({"a.json", "b.json", "note.txt", "x.json.bak", "中文.json"});
  EXPECT_EQ(LoadAllFiles("cfg"), all);
  EXPECT_EQ(LoadAllFiles("cfg/"), all);
  EXPECT_EQ(LoadAllFiles("cfg/sub/..").size(), all.size()) << ".. that stays inside is fine";

  const std::pair<const char*, std::vector<std::string>> masks[] = {
      {"*", all},
      {"*.*", all},
      {"*.json", full({"a.json", "b.json", "中文.json"})},
      {"?.json", full({"a.json", "b.json"})},
      {"??.json", full({"中文.json"})},
      {"*json*", full({"a.json", "b.json", "x.json.bak", "中文.json"})},
      {"A.json", {}},
      {"note.txt", full({"note.txt"})},
  };
  for (const auto& [mask, expected] : masks) EXPECT_EQ(LoadAllFiles("cfg", mask), expected) << mask;
}

TEST_F(DataFolderTest, LoadAllFilesRaisesForAMissingFolderAndRefusesPathsOutsideIt) {
  // A folder inside the data folder that does not exist is a file system error, a different type
  // from the refusal of a path that leads outside.
  EXPECT_THROW(LoadAllFiles("missing"), fs::filesystem_error);
  // The second path goes down one level and up two, so looking only at how a path begins would let
  // it through. Absolute paths are refused as well.
  for (const char* outside : {"../writable", "cfg/../../writable", "/etc", "/"}) {
    SCOPED_TRACE(outside);
    EXPECT_THROW(LoadAllFiles(outside), std::invalid_argument);
  }
}

// --- Downloads and the cache -----------------------------------------------

class WebTest : public test::ServicesFixture {
 protected:
  WebTest() {
    auto& s = server_.server();
    s.Get("/cfg.json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"name":"张三"})", "application/json");
    });
    s.Get("/other.json",
          [](const httplib::Request&, httplib::Response& res) { res.set_content("other", "application/json"); });
    const auto status = [](const httplib::Request& req, httplib::Response& res) {
      // The first capture group holds the digits of the address, so /status/404 answers with code
      // 404. The route admits digits only, which keeps stoi from meeting other text.
      res.status = std::stoi(req.matches[1]);
      res.set_content("error page", "text/plain");
    };
    s.Get(R"(/status/(\d+))", status);
    s.Post(R"(/status/(\d+))", status);
    // Each decoded field on a line of its own, sorted by name.
    s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      std::string out;
      for (const auto& [name, value] : req.params) out += name + "=" + value + "\n";
      res.set_content(out, "text/plain; charset=utf-8");
    });
    server_.Start();
  }
  // Closing libcurl's kept-alive connections first lets the server stop at once.
  ~WebTest() override { runtime_.reset(); }

  // A port on which nothing listens (it was just let go).
  static int ClosedPort() { return test::UnusedLoopbackPort(); }

  test::LoopbackServer server_;
};

TEST_F(WebTest, DownlodFileFilesTheBodyUnderTheRelativePath) {
  // The coroutine only moves on while the engine ticks, so the file is not expected in the cache
  // until TickUntil has run.
  host_->StartCoroutine(DownlodFile("cfg.json", server_.Url("/cfg.json")));
  ASSERT_TRUE(TickUntil([] { return fileDataCache.contains("cfg.json"); }));
  EXPECT_EQ(GetFileData("cfg.json"), Bytes(R"({"name":"张三"})"));
  // One entry means that the body was filed under the relative path alone and not under the URL
  // too.
  EXPECT_EQ(fileDataCache.size(), 1u);

  // The packaged folder's own files come the same way on this platform.
  WriteDataFile("local.txt", "本地");
  host_->StartCoroutine(DownlodFile("local.txt", StreamPath() + "local.txt"));
  ASSERT_TRUE(TickUntil([] { return fileDataCache.contains("local.txt"); }));
  EXPECT_EQ(GetFileData("local.txt"), Bytes("本地"));
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(WebTest, DownlodFileKeepsTheFirstEntryOfAKey) {
  // The key is taken before the download starts, and the server would answer with a different
  // body. An overwrite would therefore show up as "other" in the last check.
  fileDataCache["cfg.json"] = Bytes("first");
  host_->StartCoroutine(DownlodFile("cfg.json", server_.Url("/other.json")));
  // The duplicate key ends the coroutine with an exception, and the runner turns it into this log
  // line. The test waits for the line because the cache itself gives no sign that the transfer is
  // over.
  const std::string line = "Exception in routine: An item with the same key has already been added. Key: cfg.json";
  ASSERT_TRUE(TickUntil([&] { return log_.Contains(LogLevel::Error, line); }));
  EXPECT_EQ(GetFileData("cfg.json"), Bytes("first"));
}

TEST_F(WebTest, AFailedDownloadFilesNothingAndLogsItsError) {
  struct Case {
    std::string url;
    std::string error;  // empty: whatever the transfer reports
  };
  // One case for each way to fail: an HTTP error status, a refused connection and a local file
  // that is missing. Only the HTTP case has a text fixed by the server's answer.
  const Case cases[] = {
      {server_.Url("/status/404"), "HTTP/1.1 404 Not Found"},
      {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/cfg.json", ""},
      {StreamPath() + "not-there.json", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Without this, the error of the previous case would satisfy the wait below at once and the
    // count of one would no longer hold for this case.
    log_.Clear();
    host_->StartCoroutine(DownlodFile("cfg.json", c.url));
    ASSERT_TRUE(TickUntil([&] { return !log_.Lines(LogLevel::Error).empty(); }));
    const auto errors = log_.Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("DownlodFile " + c.url + ": ")) << errors[0];
    if (!c.error.empty()) {
      EXPECT_EQ(errors[0], "DownlodFile " + c.url + ": " + c.error);
    }
    // The 404 answer does carry a body, "error page", and it must not be filed as if it were the
    // file.
    EXPECT_FALSE(GetFileData("cfg.json"));
  }
}

TEST_F(WebTest, GetFileDataOfAKeyNeverDownloadedIsAbsent) {
  EXPECT_EQ(GetFileData("never.json"), std::nullopt);
  EXPECT_TRUE(log_.Lines().empty());
}

// --- Form POST --------------------------------------------------------------

struct Outcome {
  // Lists rather than single values, so that a callback run twice is seen as two entries.
  std::vector<std::string> returned;
  std::vector<std::string> errors;
};

// The fields are captured by value because the coroutine outlives this call. The outcome is
// captured by reference, so it has to stay alive until the routine has ended.
Routine Post(const std::string& url, WebRequest::Form fields, Outcome& out) {
  return PostRequest(
      url, [fields](WebRequest::Form& form) { form = fields; },
      [&out](const std::string& text) { out.returned.push_back(text); },
      [&out](const std::string& text) { out.errors.push_back(text); });
}

TEST_F(WebTest, PostRequestSendsTheFilledFormAndReturnsTheBody) {
  Outcome out;
  // The value contains & and = on purpose. Sent without escaping, list=1&2=3 would be decoded as
  // two fields, list with 1 and 2 with 3; the echo has to give it back as one.
  host_->StartCoroutine(Post(server_.Url("/echo"), {{"name", "张三"}, {"list", "1&2=3"}}, out));
  ASSERT_TRUE(TickUntil([&] { return !out.returned.empty() || !out.errors.empty(); }));
  // Further steps after the first callback give a second one the chance to appear before the lists
  // are compared.
  Steps(3);
  // The server lists the fields by name, so list stands before name although name was added first.
  EXPECT_EQ(out.returned, std::vector<std::string>{"list=1&2=3\nname=张三\n"});
  EXPECT_TRUE(out.errors.empty());
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(WebTest, PostRequestReportsConnectionAndProtocolErrorsOnce) {
  struct Case {
    std::string url;
    std::string error;  // empty: whatever the transfer reports
  };
  const Case cases[] = {
      {server_.Url("/status/500"), "HTTP/1.1 500 Internal Server Error"},
      {server_.Url("/status/404"), "HTTP/1.1 404 Not Found"},
      {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/echo", ""},
      {StreamPath() + "x", ""},  // a local address cannot take a POST
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    log_.Clear();
    Outcome out;
    host_->StartCoroutine(Post(c.url, {{"a", "1"}}, out));
    ASSERT_TRUE(TickUntil([&] { return !out.returned.empty() || !out.errors.empty(); }));
    Steps(3);
    // An ASSERT, because the checks below read the first entry and would go past the end of an
    // empty list.
    ASSERT_EQ(out.errors.size(), 1u);
    EXPECT_TRUE(out.returned.empty());
    EXPECT_FALSE(out.errors[0].empty());
    if (!c.error.empty()) {
      EXPECT_EQ(out.errors[0], c.error);
    }
    // The log gets the same text as the error callback, once, without the name and URL that
    // DownlodFile puts in front of its own.
    EXPECT_EQ(log_.Lines(LogLevel::Error), std::vector<std::string>{out.errors[0]});
  }
}

TEST_F(WebTest, PostRequestSkipsAbsentCallbacks) {
  // Filling the form, returning the body and reporting the error are all optional. The failing
  // status takes the path where the error callback would be called, and the log line is then the
  // only trace of the outcome.
  host_->StartCoroutine(PostRequest(server_.Url("/status/500"), nullptr, nullptr, nullptr));
  ASSERT_TRUE(TickUntil([&] { return !log_.Lines().empty(); }));
  EXPECT_EQ(log_.Lines(), std::vector<std::string>{"HTTP/1.1 500 Internal Server Error"});
}

// A loopback listener that takes connections (the kernel completes them
// from the backlog) and never reads or answers.
struct SilentListener {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  int port = 0;
  SilentListener() {
    // The port is left at zero, so bind picks a free one and getsockname reads it back into port.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd, 8);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
  }
  ~SilentListener() { ::close(fd); }
};

// The transfer time-out is the HTTP library's, on the real clock: the run
// uses one second in place of the ten of PostRequest, which it otherwise
// shares.
TEST_F(WebTest, AFormPostToAServerThatNeverAnswersEndsAsATimeOut) {
  EXPECT_EQ(UtilsExtend::kPostRequestTimeoutSeconds, 10);
  // This request is built only to look at its default time-out. It is never started, so nothing
  // needs to listen at that address.
  EXPECT_EQ(detail::MakePostRequest("http://127.0.0.1:9/x", nullptr)->timeout, 10) << "PostRequest's request";

  SilentListener silent;
  Outcome out;
  // The last argument is the time-out in seconds. The connection succeeds from the backlog, so the
  // wait that runs out is the one for an answer.
  auto request = detail::MakePostRequest("http://127.0.0.1:" + std::to_string(silent.port) + "/form",
                                         [](WebRequest::Form& form) { form.emplace_back("k", "v"); }, 1);
  // The test holds on to the request while the coroutine runs it, so that the result and the
  // response code can be read once it is over.
  host_->StartCoroutine(detail::RunPostRequest(request, [&out](const std::string& t) { out.returned.push_back(t); },
                                               [&out](const std::string& t) { out.errors.push_back(t); }));
  ASSERT_TRUE(TickUntil([&] { return !out.returned.empty() || !out.errors.empty(); }));
  Steps(3);
  EXPECT_TRUE(out.returned.empty());
  ASSERT_EQ(out.errors.size(), 1u);
  EXPECT_NE(out.errors[0].find("timed out"), std::string::npos) << out.errors[0];
  // A time-out counts as a connection error and not as a protocol error, since no HTTP status was
  // received.
  EXPECT_EQ(request->result(), WebRequest::Result::ConnectionError);
  EXPECT_EQ(request->responseCode(), 0) << "no answer came";
  EXPECT_EQ(log_.Lines(LogLevel::Error), out.errors);
}

// --- Ports ------------------------------------------------------------------

// A socket bound to the loopback address of `family` on a free port; -1
// when that cannot be done (no IPv6 on this machine, or `at` taken).
struct Socket {
  int fd = -1;
  int port = 0;
  // With a port number of 0 the system chooses one; any other number asks for exactly that port.
  // Each failure leaves fd at -1, so callers have to check ok() before they use the port.
  Socket(int family, int type, int at = 0) {
    fd = ::socket(family, type, 0);
    if (fd < 0) return;
    sockaddr_storage addr{};
    socklen_t len = 0;
    if (family == AF_INET) {
      auto* in = reinterpret_cast<sockaddr_in*>(&addr);
      in->sin_family = AF_INET;
      in->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      in->sin_port = htons(static_cast<std::uint16_t>(at));
      len = sizeof *in;
    } else {
      auto* in6 = reinterpret_cast<sockaddr_in6*>(&addr);
      in6->sin6_family = AF_INET6;
      in6->sin6_addr = in6addr_loopback;
      in6->sin6_port = htons(static_cast<std::uint16_t>(at));
      len = sizeof *in6;
    }
    // Only stream sockets listen; a datagram socket is in use as soon as it is bound. If either
    // call fails, the descriptor is closed here and ok() turns false.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || (type == SOCK_STREAM && ::listen(fd, 4) != 0)) {
      Close();
      return;
    }
    // getsockname reads the length as the room it may fill, so it is set back to the full storage
    // size before the call.
    len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in*>(&addr)->sin_port
                                   : reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port);
  }
  ~Socket() { Close(); }
  // Setting fd to -1 makes a second call harmless. This is needed because a test may close the
  // socket early and the destructor then closes it again.
  void Close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  bool ok() const { return fd >= 0; }
};

// The local port of a TCP connection from `family`'s loopback to `port`.
int Connect(int family, int port, int& fd) {
  // The descriptor goes to the caller through fd, also when the connection fails and -1 is
  // returned, and the caller has to close it. As long as it is open, the connection stays in the
  // system's list.
  fd = ::socket(family, SOCK_STREAM, 0);
  sockaddr_storage addr{};
  socklen_t len = 0;
  if (family == AF_INET) {
    auto* in = reinterpret_cast<sockaddr_in*>(&addr);
    in->sin_family = AF_INET;
    in->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    in->sin_port = htons(static_cast<std::uint16_t>(port));
    len = sizeof *in;
  } else {
    auto* in6 = reinterpret_cast<sockaddr_in6*>(&addr);
    in6->sin6_family = AF_INET6;
    in6->sin6_addr = in6addr_loopback;
    in6->sin6_port = htons(static_cast<std::uint16_t>(port));
    len = sizeof *in6;
  }
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0) return -1;
  len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  return ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in*>(&addr)->sin_port
                                 : reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port);
}

// The position of the first match, or -1. A port can occur several times in the list, and the
// order checks are about its earliest place.
std::ptrdiff_t FirstIndex(const std::vector<int>& ports, int port) {
  auto it = std::find(ports.begin(), ports.end(), port);
  return it == ports.end() ? -1 : it - ports.begin();
}

// Holds one TCP listener, one UDP socket and one connection of the same family open, and checks
// that the list shows all three kinds in their order. The ASSERT lines end this function only, not
// the test that calls it.
void ExpectListedInOrder(int family) {
  Socket listener(family, SOCK_STREAM);
  Socket udp(family, SOCK_DGRAM);
  ASSERT_TRUE(listener.ok() && udp.ok());
  int client = -1;
  const int local = Connect(family, listener.port, client);
  ASSERT_GT(local, 0);

  // Read while all the sockets are still open; a port closed before this line could be missing
  // from the list.
  const std::vector<int> used = PortIsUsed();
  const auto at_listener = FirstIndex(used, listener.port), at_udp = FirstIndex(used, udp.port),
             at_connection = FirstIndex(used, local);
  EXPECT_GE(at_listener, 0);
  EXPECT_GE(at_udp, 0);
  EXPECT_GE(at_connection, 0);
  EXPECT_LT(at_listener, at_udp) << "TCP listeners come first";
  EXPECT_LT(at_udp, at_connection) << "then UDP, then TCP connections";
  // The far end of the connection has the listener's port as its own local port. The number
  // therefore appears once among the listeners and once more among the connections.
  EXPECT_GE(std::count(used.begin(), used.end(), listener.port), 2) << "listener and the accepted side";
  for (int port : {listener.port, udp.port, local}) EXPECT_FALSE(PortIsAvailable(port)) << port;
  ::close(client);

  const int closed = listener.port;
  listener.Close();
  // Nothing was accepted, so nothing lingers on the listener's port.
  EXPECT_TRUE(PortIsAvailable(closed));
}

TEST(PortIsUsed, ListsListenersUdpSocketsAndConnectionsOverIpv4) { ExpectListedInOrder(AF_INET); }

TEST(PortIsUsed, ListsListenersUdpSocketsAndConnectionsOverIpv6) {
  // The temporary socket is released at the end of the condition, so the probe holds no port when
  // the real check starts.
  if (!Socket(AF_INET6, SOCK_STREAM).ok()) GTEST_SKIP() << "::1 cannot be bound on this machine";
  ExpectListedInOrder(AF_INET6);
}

TEST(PortIsUsed, FirstAvailablePortIsAFreePortOfTheRange) {
  const int port = GetFirstAvailablePort();
  ASSERT_GE(port, 50000);
  ASSERT_LE(port, 59999);
  {
    // The system lets it be taken, for a TCP listener and a UDP socket.
    Socket udp(AF_INET, SOCK_DGRAM, port);
    // The inner block closes the UDP socket again, so that below only the TCP listener makes the
    // port count as taken.
    EXPECT_TRUE(udp.ok()) << port;
  }
  Socket listener(AF_INET, SOCK_STREAM, port);
  ASSERT_TRUE(listener.ok()) << port << " could not be bound";
  EXPECT_EQ(listener.port, port);
  // Taken now, so it is skipped.
  const int next = GetFirstAvailablePort();
  EXPECT_NE(next, port);
  // Binding the second result as well shows that the search went on to a port that is really free,
  // not just to a different number.
  EXPECT_TRUE(Socket(AF_INET, SOCK_STREAM, next).ok()) << next;
}

// --- Device services --------------------------------------------------------

class DeviceTest : public test::ServicesFixture {
 protected:
  // Install hands back the bridge that was in place before. It is kept and put back at the end,
  // since the installed bridge is shared by the whole process.
  DeviceTest() : previous_(AndroidBridge::Install(host_bridge_)) {}
  ~DeviceTest() override { AndroidBridge::Install(previous_); }

  // Has to stay above previous_: members are initialised in the order of declaration, and the
  // initialiser of previous_ already passes this bridge to Install.
  std::shared_ptr<DesktopAndroidHost> host_bridge_ = std::make_shared<DesktopAndroidHost>();
  std::shared_ptr<AndroidBridge> previous_;
};

TEST_F(DeviceTest, ShowToastShowsAShortToastOnTheUiThread) {
  // Both values of the flag must lead to the same seven calls and the same short duration.
  for (bool isLong : {true, false}) {
    SCOPED_TRACE(isLong);
    host_bridge_->ClearCalls();
    ShowToast("登录成功 \"ok\"", isLong);
    const std::string activity = ToString(host_bridge_->currentActivity());
    const std::vector<std::string> calls = host_bridge_->CallTexts();
    // The indexed checks below rely on this count, so the test stops here if it differs.
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0], "get com.vexora.player.VexoraPlayer.currentActivity");
    EXPECT_EQ(calls[1], activity + ".getApplicationContext()");
    EXPECT_EQ(calls[2], activity + ".runOnUiThread(<runnable>)");
    // The recorded text quotes the Java string and escapes the quotes inside it; the message
    // itself holds plain quotes.
    EXPECT_EQ(calls[3], "new java.lang.String(\"登录成功 \\\"ok\\\"\")");
    EXPECT_EQ(calls[4], "get android.widget.Toast.LENGTH_SHORT");
    EXPECT_TRUE(calls[5].starts_with("static android.widget.Toast.makeText(")) << calls[5];
    EXPECT_TRUE(calls[6].ends_with(".show()")) << calls[6];

    // makeText(the application context, the Java text, LENGTH_SHORT); show() on its result.
    const JavaCall& make = host_bridge_->calls()[5];
    ASSERT_EQ(make.args.size(), 3u);
    EXPECT_EQ(AsJavaObject(make.args[0]).className(), "android.content.Context");
    EXPECT_EQ(AsJavaObject(make.args[1]).className(), "java.lang.String");
    // LENGTH_SHORT is 0 in Android, and it has to be passed as a 32-bit integer for the values to
    // compare equal.
    EXPECT_EQ(make.args[2], JavaValue(std::int32_t{0}));
    EXPECT_EQ(host_bridge_->calls()[6].target.className(), "android.widget.Toast");
  }
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(DeviceTest, ShowToastWithoutAnActivityShowsNothing) {
  // An empty value in the static field stands for a player without an activity.
  host_bridge_->SetStatic(std::string(AndroidBridge::kPlayerClass), "currentActivity", JavaValue{});
  ShowToast("x", false);
  // The lookup of the activity is the only call: nothing is built or sent to the UI thread after
  // it comes back empty.
  EXPECT_EQ(host_bridge_->CallTexts(), std::vector<std::string>{"get com.vexora.player.VexoraPlayer.currentActivity"});
  EXPECT_EQ(log_.Lines(LogLevel::Error), std::vector<std::string>{"ShowToast: there is no current activity"});
}

TEST_F(DeviceTest, CopyToClibordPutsTheLineOnTheClipboard) {
  // The empty line comes last to show that it replaces the text before it and is not ignored.
  for (const char* line : {"邀请码 ABC123", "second", ""}) {
    CopyToClibord(line);
    EXPECT_EQ(Clipboard::text(), line);
  }
}

TEST_F(DeviceTest, SwitchPlatformFunctionCallsOnlyTheMobileAction) {
  int mobile = 0, editor = 0;
  SwitchPlatformFunction([&] { ++mobile; }, [&] { ++editor; });
  EXPECT_EQ(mobile, 1);
  // Without a mobile action nothing runs; the editor action is not used in its place.
  SwitchPlatformFunction(nullptr, [&] { ++editor; });
  EXPECT_EQ(mobile, 1);
  EXPECT_EQ(editor, 0);
}

}  // namespace
}  // namespace vexora
