/*
 * Tests the web request class end to end: HTTP against a loopback server running in the same
 * process, and local files read through the same interface. An HTTP request starts with
 * SendWebRequest and advances when WebRequestSystem::Poll is called, so the tests drive it through
 * Finish or PollUntil and then inspect result, status, headers and body. Handlers that must hold a
 * transfer open wait until the test calls Release, which makes in-flight states repeatable. A
 * WebRequestSystem has to be alive while requests run; one test ends it on purpose.
 */
#include "vexora/assets/WebRequest.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "assets/detail/WebRequestHub.h"
#include "support/LoopbackServer.h"
#include "vexora/assets/WebRequestSystem.h"
#include "vexora_test/TempDir.h"

namespace vexora {
namespace {

using namespace std::chrono_literals;
using Result = WebRequest::Result;

// Polls until the request is done or a few seconds have passed.
bool Finish(WebRequest& request, std::chrono::milliseconds limit = 5s) {
  // The steady clock is immune to changes of the system time. When the limit passes, the caller
  // gets false and has to assert on it.
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!request.isDone() && std::chrono::steady_clock::now() < deadline) {
    WebRequestSystem::Poll();
    if (!request.isDone()) std::this_thread::sleep_for(1ms);
  }
  return request.isDone();
}

// Polls until the condition holds or the limit passes. pred runs at least twice per call, so it
// must be free of side effects; the final evaluation counts a condition met by the last poll.
template <typename Pred>
bool PollUntil(Pred pred, std::chrono::milliseconds limit = 5s) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!pred() && std::chrono::steady_clock::now() < deadline) {
    WebRequestSystem::Poll();
    std::this_thread::sleep_for(1ms);
  }
  return pred();
}

std::string Bytes(const std::vector<std::uint8_t>& data) { return std::string(data.begin(), data.end()); }

constexpr std::string_view kHello = "你好，world";
constexpr std::size_t kStreamFirst = 64 * 1024;
constexpr std::size_t kStreamChunk = 256 * 1024;
constexpr int kStreamRest = 4;
constexpr std::size_t kStreamTotal = kStreamFirst + kStreamChunk * kStreamRest;

// The expected byte at any offset, known to the server and the test alike. 256 KiB is 12 more than
// a multiple of 26, so a lost part would shift the letters after it.
char StreamByte(std::size_t i) { return static_cast<char>('a' + i % 26); }

class WebRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = server_.server();
    s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Vexora-Tag", "bundle");
      res.set_content(std::string(kHello), "text/plain; charset=utf-8");
    });
    // The number in the path becomes the status. 204 means no content, so it gets no body.
    s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      if (res.status != 204) res.set_content("status body", "text/plain");
    });
    s.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    s.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
      // A chunked answer carries no Content-Length, which the HEAD test relies on.
      res.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
        sink.write("abc", 3);
        sink.done();
        return true;
      });
    });
    // The first part at once, the rest only after the test releases it.
    s.Get("/stream", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream", [this](std::size_t offset,
                                                                          httplib::DataSink& sink) {
        // offset is the number of bytes already written: 0 sends the 64 KiB part, later calls a
        // 256 KiB one. Those wait for the release, and one Release has to let all four through.
        std::size_t size = offset == 0 ? kStreamFirst : kStreamChunk;
        if (offset > 0 && !server_.WaitForRelease()) return false;
        std::string chunk(size, '\0');
        for (std::size_t i = 0; i < size; ++i) chunk[i] = StreamByte(offset + i);
        sink.write(chunk.data(), chunk.size());
        if (offset + size == kStreamTotal) sink.done();
        return true;
      });
    });
    s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      // Counted before the wait, so a test can tell that the request has reached the server and is
      // being held there.
      ++slowEntered_;
      server_.WaitForRelease();
      res.set_content("late", "text/plain");
    });
    // Answers with the request's content type, then each decoded field on a
    // line of its own, in the order sent.
    s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      std::string out = req.get_header_value("Content-Type") + "\n";
      // Splits at & before decoding, so an escaped & inside a value does not break the field in
      // two; the true argument turns + back into a space.
      httplib::detail::split(req.body.data(), req.body.data() + req.body.size(), '&',
                             [&](const char* b, const char* e) {
                               std::string field(b, e);
                               std::size_t eq = field.find('=');
                               out += httplib::detail::decode_url(field.substr(0, eq), true) + "=" +
                                      httplib::detail::decode_url(field.substr(eq + 1), true) + "\n";
                             });
      res.set_content(out, "text/plain; charset=utf-8");
    });
    server_.Start();
  }

  // Atomic because handlers run on server threads while the test reads it. Declared before
  // server_, it outlives the server whose handlers use it.
  std::atomic<int> slowEntered_{0};
  test::LoopbackServer server_;
  // Goes first on teardown: closing libcurl's kept-alive connections lets
  // the server stop at once.
  WebRequestSystem system_;
};

TEST_F(WebRequestTest, GetDeliversBodyStatusAndHeaders) {
  auto request = WebRequest::Get(server_.Url("/hello"));
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(request->result(), Result::InProgress);
  request->SendWebRequest();
  EXPECT_FALSE(request->isDone()) << "requests progress only when polled";

  ASSERT_TRUE(Finish(*request));
  EXPECT_EQ(request->result(), Result::Success);
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->text(), kHello);
  EXPECT_EQ(Bytes(request->data()), kHello);
  EXPECT_EQ(request->downloadedBytes(), static_cast<std::int64_t>(kHello.size()));

  // Counted in UTF-8 bytes, not characters: three characters of 3 bytes and five of 1 give 14.
  const std::string length = std::to_string(kHello.size());
  EXPECT_EQ(request->GetResponseHeader("CONTENT-LENGTH"), length);
  EXPECT_EQ(request->GetResponseHeader("content-length"), length);
  EXPECT_EQ(request->GetResponseHeader("x-vexora-tag"), "bundle");
  EXPECT_EQ(request->GetResponseHeader("X-Not-Sent"), std::nullopt);
  bool sawType = false;
  // Lookup by name ignores case, but the list keeps the name as the server sent it, hence the
  // exact comparison.
  for (const auto& [name, value] : request->GetResponseHeaders())
    if (name == "Content-Type") sawType = value == "text/plain; charset=utf-8";
  EXPECT_TRUE(sawType);
}

TEST_F(WebRequestTest, StatusCodesMapToResults) {
  struct Case {
    int status;
    Result result;
    std::string error;
  };
  // 399 and 400 mark the border between success and protocol error; the error text of a failed
  // status is the response's status line.
  const Case cases[] = {
      {200, Result::Success, ""},
      {204, Result::Success, ""},
      {399, Result::Success, ""},
      {400, Result::ProtocolError, "HTTP/1.1 400 Bad Request"},
      {404, Result::ProtocolError, "HTTP/1.1 404 Not Found"},
      {500, Result::ProtocolError, "HTTP/1.1 500 Internal Server Error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    auto request = WebRequest::Get(server_.Url("/status/" + std::to_string(c.status)));
    request->SendWebRequest();
    ASSERT_TRUE(Finish(*request));
    EXPECT_EQ(request->result(), c.result);
    EXPECT_EQ(request->responseCode(), c.status);
    EXPECT_EQ(request->error(), c.error);
    if (c.status != 204) {
      EXPECT_EQ(request->text(), "status body") << "an error status keeps its body";
    }
  }
}

TEST_F(WebRequestTest, RedirectsAreFollowed) {
  auto request = WebRequest::Get(server_.Url("/moved"));
  request->SendWebRequest();
  ASSERT_TRUE(Finish(*request));
  EXPECT_EQ(request->result(), Result::Success);
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->text(), kHello);
  EXPECT_EQ(request->GetResponseHeader("Location"), std::nullopt) << "headers are the final response's";
}

TEST_F(WebRequestTest, HeadReportsHeadersWithoutBody) {
  struct Case {
    const char* path;
    Result result;
    std::optional<std::string> length;
  };
  // The expected lengths are those of the bodies a GET would bring, such as 11 for the 404 text;
  // /chunked has none to report.
  const Case cases[] = {
      {"/hello", Result::Success, std::to_string(kHello.size())},
      {"/chunked", Result::Success, std::nullopt},
      {"/status/404", Result::ProtocolError, std::to_string(std::string_view("status body").size())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto request = WebRequest::Head(server_.Url(c.path));
    request->SendWebRequest();
    ASSERT_TRUE(Finish(*request));
    EXPECT_EQ(request->result(), c.result);
    EXPECT_EQ(request->GetResponseHeader("CONTENT-LENGTH"), c.length);
    EXPECT_TRUE(request->data().empty());
    EXPECT_EQ(request->downloadedBytes(), 0);
  }
}

TEST_F(WebRequestTest, PostSendsFormFieldsInOrder) {
  // The values hold the characters that structure a form body. An unescaped & in note would come
  // back from the echo as a separate line.
  const WebRequest::Form form = {
      {"name", "张三"},
      {"note", "a b&c=d+e%f/?#"},
      {"empty", ""},
      {"键", "值"},
  };
  auto request = WebRequest::Post(server_.Url("/echo"), form);
  request->timeout = 10;
  request->SendWebRequest();
  ASSERT_TRUE(Finish(*request));
  EXPECT_EQ(request->result(), Result::Success);
  EXPECT_EQ(request->text(),
            "application/x-www-form-urlencoded\n"
            "name=张三\n"
            "note=a b&c=d+e%f/?#\n"
            "empty=\n"
            "键=值\n");
}

TEST_F(WebRequestTest, TransferFailuresAreConnectionErrors) {
  // A bound socket that never listens: connecting to it is refused.
  int blocker = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(blocker, 0);
  // The port stays zero, so bind picks a free one and getsockname tells which. The socket stays
  // open until the end so that no other program can listen there.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(blocker, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t size = sizeof address;
  ASSERT_EQ(::getsockname(blocker, reinterpret_cast<sockaddr*>(&address), &size), 0);
  const std::string refusedPort = std::to_string(ntohs(address.sin_port));

  // In turn: a refused connection, a scheme that is not allowed, and a URL without a host. None
  // gets an HTTP response, so the status stays 0.
  const std::string urls[] = {
      "http://127.0.0.1:" + refusedPort + "/x",
      "ftp://127.0.0.1:" + refusedPort + "/x",  // only HTTP(S) goes out
      "http://",
  };
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    auto request = WebRequest::Get(url);
    request->SendWebRequest();
    ASSERT_TRUE(Finish(*request));
    EXPECT_EQ(request->result(), Result::ConnectionError);
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_FALSE(request->error().empty());
  }
  auto refused = WebRequest::Get(urls[0]);
  refused->SendWebRequest();
  ASSERT_TRUE(Finish(*refused));
  EXPECT_NE(refused->error().find(refusedPort), std::string::npos) << refused->error();
  ::close(blocker);
}

// The one slow test: a real one-second time-out.
TEST_F(WebRequestTest, TimeoutEndsAsConnectionError) {
  auto request = WebRequest::Get(server_.Url("/slow"));
  // In seconds. Nothing releases the handler, so the time-out is what ends the request; Finish
  // waits longer than it.
  request->timeout = 1;
  request->SendWebRequest();
  ASSERT_TRUE(Finish(*request, 5s));
  EXPECT_EQ(request->result(), Result::ConnectionError);
  EXPECT_NE(request->error().find("timed out"), std::string::npos) << request->error();
}

TEST_F(WebRequestTest, DownloadedBytesGrowDuringTransfer) {
  auto request = WebRequest::Get(server_.Url("/stream"));
  request->SendWebRequest();
  ASSERT_TRUE(PollUntil([&] { return request->downloadedBytes() >= static_cast<std::int64_t>(kStreamFirst); }));
  EXPECT_FALSE(request->isDone());
  // Exact, because the server is still holding back the second part.
  EXPECT_EQ(request->downloadedBytes(), static_cast<std::int64_t>(kStreamFirst));

  server_.Release();
  ASSERT_TRUE(Finish(*request));
  EXPECT_EQ(request->result(), Result::Success);
  EXPECT_EQ(request->downloadedBytes(), static_cast<std::int64_t>(kStreamTotal));
  ASSERT_EQ(request->data().size(), kStreamTotal);
  // ASSERT stops at the first wrong byte; EXPECT could report over a million.
  for (std::size_t i = 0; i < kStreamTotal; ++i)
    ASSERT_EQ(static_cast<char>(request->data()[i]), StreamByte(i)) << "at " << i;
}

TEST_F(WebRequestTest, DestroyingInFlightRequestCancelsIt) {
  auto request = WebRequest::Get(server_.Url("/slow"));
  request->SendWebRequest();
  ASSERT_TRUE(PollUntil([&] { return slowEntered_ > 0; }));
  request.reset();
  // Polling on must not touch the freed request, and the system has to stay usable for the next
  // one.
  for (int i = 0; i < 5; ++i) WebRequestSystem::Poll();

  auto next = WebRequest::Get(server_.Url("/hello"));
  next->SendWebRequest();
  ASSERT_TRUE(Finish(*next));
  EXPECT_EQ(next->text(), kHello);
}

TEST_F(WebRequestTest, AbortEndsRequestOnce) {
  auto request = WebRequest::Get(server_.Url("/slow"));
  request->SendWebRequest();
  ASSERT_TRUE(PollUntil([&] { return slowEntered_ > 0; }));
  request->Abort();
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->result(), Result::ConnectionError);
  EXPECT_EQ(request->error(), "Request aborted");

  // Frees the held handler, so that a second request could enter it; the twenty polls below give
  // one about 20 ms to arrive.
  server_.Release();
  request->SendWebRequest();
  for (int i = 0; i < 20; ++i) {
    WebRequestSystem::Poll();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(request->error(), "Request aborted");
  EXPECT_EQ(slowEntered_, 1) << "an ended request is not sent again";
}

// Uses no fixture because it decides itself when the WebRequestSystem ends.
TEST(WebRequestSystemTest, ShutdownEndsRequestsInFlight) {
  test::LoopbackServer server;
  server.server().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
    server.WaitForRelease();
    res.set_content("late", "text/plain");
  });
  server.Start();

  auto outer = std::make_unique<WebRequestSystem>();
  auto request = WebRequest::Get(server.Url("/slow"));
  {
    WebRequestSystem inner;  // nested instances share the facility
  }
  ASSERT_TRUE(WebRequestSystem::Active());
  request->SendWebRequest();
  for (int i = 0; i < 5; ++i) WebRequestSystem::Poll();
  EXPECT_FALSE(request->isDone());

  // The last instance goes: the request in flight ends inside this call, without another poll, and
  // the reason is added to the abort text.
  outer.reset();
  EXPECT_FALSE(WebRequestSystem::Active());
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->result(), Result::ConnectionError);
  EXPECT_EQ(request->error(), "Request aborted: web requests shut down");
  WebRequestSystem::Poll();

  // Created and sent with no system alive, so SendWebRequest ends it on the spot.
  auto orphan = WebRequest::Get(server.Url("/slow"));
  orphan->SendWebRequest();
  EXPECT_TRUE(orphan->isDone());
  EXPECT_EQ(orphan->result(), Result::ConnectionError);
  EXPECT_EQ(orphan->error(), "Web requests are not running: no WebRequestSystem exists");
}

class LocalReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = dir_ / "资源 1.txt";
    std::ofstream(file_, std::ios::binary) << content_;
  }

  std::string FileUrl(std::string_view host = "") const {
    // The file's path with its bytes outside the unreserved set escaped.
    std::string url = "file://" + std::string(host);
    // unsigned char matters twice: isalnum is undefined for negative values, and %02X would print
    // a sign-extended byte with extra digits. A space becomes %20 and the byte 0xE8 becomes %E8.
    for (unsigned char c : file_.string()) {
      if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_') {
        url.push_back(static_cast<char>(c));
      } else {
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", c);
        url += escaped;
      }
    }
    return url;
  }

  WebRequestSystem system_;
  test::TempDir dir_;
  std::filesystem::path file_;
  std::string content_ = "本地数据 local data\n";
};

TEST_F(LocalReadTest, PathsAndFileUrlsReadLikeHttp) {
  // All five name the same file: absolute and relative path, escaped URL without and with host
  // localhost, and an upper-case scheme followed by the raw, unescaped path.
  const std::string addresses[] = {
      file_.string(),
      std::filesystem::relative(file_).string(),
      FileUrl(),
      FileUrl("localhost"),
      "FILE://" + file_.string(),
  };
  for (const std::string& address : addresses) {
    SCOPED_TRACE(address);
    auto request = WebRequest::Get(address);
    request->SendWebRequest();
    // A small local file is read within the frame's budget at once.
    EXPECT_TRUE(request->isDone());
    ASSERT_TRUE(Finish(*request));
    EXPECT_EQ(request->result(), Result::Success);
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_EQ(request->text(), content_);
    EXPECT_EQ(request->downloadedBytes(), static_cast<std::int64_t>(content_.size()));
    // No server sent this header; for a local file it is derived from the size.
    EXPECT_EQ(request->GetResponseHeader("CONTENT-LENGTH"), std::to_string(content_.size()));
  }

  auto head = WebRequest::Head(FileUrl());
  head->SendWebRequest();
  ASSERT_TRUE(Finish(*head));
  EXPECT_EQ(head->result(), Result::Success);
  EXPECT_EQ(head->GetResponseHeader("Content-Length"), std::to_string(content_.size()));
  EXPECT_TRUE(head->data().empty());
}

TEST_F(LocalReadTest, UnreadableAddressesAreConnectionErrors) {
  const std::string missing = (dir_ / "missing.txt").string();
  struct Case {
    std::shared_ptr<WebRequest> request;
    std::string error;
  };
  // Besides missing files: a folder, a file URL naming a host other than localhost, and a POST,
  // which a file cannot take. Each error names the path or URL concerned.
  const Case cases[] = {
      {WebRequest::Get(missing), "Cannot open file '" + missing + "': No such file or directory"},
      {WebRequest::Get("file://" + missing), "Cannot open file '" + missing + "': No such file or directory"},
      {WebRequest::Head(missing), "Cannot open file '" + missing + "': No such file or directory"},
      {WebRequest::Get(dir_.path().string()), "Cannot read file '" + dir_.path().string() + "': not a regular file"},
      {WebRequest::Get("file://server/share/a.txt"),
       "Unsupported file URL host 'server': file://server/share/a.txt"},
      {WebRequest::Post(file_.string(), {{"a", "1"}}), "Cannot POST to a local file: " + file_.string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request->url());
    c.request->SendWebRequest();
    ASSERT_TRUE(Finish(*c.request));
    EXPECT_EQ(c.request->result(), Result::ConnectionError);
    EXPECT_EQ(c.request->error(), c.error);
    EXPECT_EQ(c.request->responseCode(), 0);
    EXPECT_TRUE(c.request->data().empty());
  }
}

// A large file is read in pieces under a per-frame time budget: the count
// only grows, and the whole file arrives intact.
TEST_F(LocalReadTest, LargeFileIsReadWithinAFrameBudget) {
  // 24 MiB plus an uneven tail, 25,178,169 bytes in all, so reading in round pieces ends with a
  // short one.
  const std::size_t size = (24u << 20) + 12345;
  std::string big(size, '\0');
  // The pattern repeats every 251 bytes, a prime, so a piece of power-of-two size that is lost or
  // misplaced would show.
  for (std::size_t i = 0; i < size; ++i) big[i] = static_cast<char>(i * 7 % 251);
  const auto path = dir_ / "big.bin";
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // read.
  std::ofstream(path, std::ios::binary) << big;

  auto request = WebRequest::Get(path.string());
  request->SendWebRequest();
  std::int64_t last = 0;
  // The cap on polls lets a read that never ends fail at the assertion below instead of hanging.
  for (int poll = 0; poll < 1000 && !request->isDone(); ++poll) {
    WebRequestSystem::Poll();
    EXPECT_GE(request->downloadedBytes(), last);
    EXPECT_GT(request->downloadedBytes(), 0);
    last = request->downloadedBytes();
  }
  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(request->downloadedBytes(), static_cast<std::int64_t>(size));
  EXPECT_EQ(request->result(), Result::Success);
  // Compared inside EXPECT_TRUE so that a mismatch does not print both 24 MiB strings.
  EXPECT_TRUE(Bytes(request->data()) == big);
}

}  // namespace
}  // namespace vexora
