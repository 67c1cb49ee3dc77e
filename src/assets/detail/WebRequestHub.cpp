#include "assets/detail/WebRequestHub.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <string>
#include <string_view>

#include "assets/detail/RequestAddress.h"

namespace vexora::detail {
namespace {

WebRequestHub* g_hub = nullptr;
int g_hubUsers = 0;

// A single read() for local files; the per-poll budget bounds the total.
constexpr std::size_t kLocalChunk = 1u << 20;
// Never trust a Content-Length header with more than this up front.
constexpr std::size_t kMaxReserve = 64u << 20;
// Larger reads than libcurl's 16 KiB default let one poll move more data.
constexpr long kCurlBufferSize = 256 * 1024;

bool CurlReady() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return ok;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

bool IsContentLength(std::string_view name) {
  constexpr std::string_view kName = "content-length";
  if (name.size() != kName.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kName[i]) return false;
  }
  return true;
}

// libcurl callbacks must not throw: a failed allocation ends the transfer
// (libcurl reports a write error).
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& state = *static_cast<WebRequestState*>(user);
  std::size_t length = size * count;
  try {
    state.body.insert(state.body.end(), data, data + length);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return length;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto& state = *static_cast<WebRequestState*>(user);
  std::size_t length = size * count;
  try {
    std::string_view line = Trim(std::string_view(data, length));
    if (line.starts_with("HTTP/")) {
      // A new response (after a redirect or an interim 1xx) replaces the last.
      state.statusLine = std::string(line);
      state.headers.clear();
    } else if (std::size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
      std::string_view name = Trim(line.substr(0, colon));
      std::string_view value = Trim(line.substr(colon + 1));
      state.headers.emplace_back(std::string(name), std::string(value));
      std::uint64_t expected = 0;
      if (IsContentLength(name) && state.method != WebRequest::Method::Head &&
          std::from_chars(value.data(), value.data() + value.size(), expected).ec == std::errc()) {
        state.body.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(expected, kMaxReserve)));
      }
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return length;
}

std::string ErrnoText(int error) { return std::strerror(error); }

}  // namespace

void FinishRequest(WebRequestState& state, WebRequest::Result result, std::string error) {
  state.done = true;
  state.result = result;
  state.error = std::move(error);
}

WebRequestHub* WebRequestHub::Current() { return g_hub; }

void WebRequestHub::Acquire() {
  if (g_hubUsers++ == 0) g_hub = new WebRequestHub();
}

void WebRequestHub::Release() {
  if (--g_hubUsers == 0) {
    WebRequestHub* hub = g_hub;
    g_hub = nullptr;
    delete hub;
  }
}

WebRequestHub::WebRequestHub() {
  if (CurlReady()) multi_ = curl_multi_init();
}

WebRequestHub::~WebRequestHub() {
  FailAll("Request aborted: web requests shut down");
  if (multi_) curl_multi_cleanup(multi_);
}

void WebRequestHub::FailAll(const char* reason) {
  std::vector<WebRequestState*> all = inFlight_;
  for (WebRequestState* state : all) {
    Detach(*state);
    FinishRequest(*state, WebRequest::Result::ConnectionError, reason);
  }
}

void WebRequestHub::Start(WebRequestState& state) {
  state.sent = true;
  RequestAddress address = ClassifyAddress(state.url);
  if (address.local) {
    state.local = true;
    if (!address.error.empty()) {
      FinishRequest(state, WebRequest::Result::ConnectionError, std::move(address.error));
      return;
    }
    if (state.method == WebRequest::Method::Post) {
      FinishRequest(state, WebRequest::Result::ConnectionError, "Cannot POST to a local file: " + state.url);
      return;
    }
    state.localPath = std::move(address.path);
  } else if (!StartNetwork(state)) {
    return;
  }
  state.inFlight = true;
  inFlight_.push_back(&state);
}

bool WebRequestHub::StartNetwork(WebRequestState& state) {
  if (!multi_) {
    FinishRequest(state, WebRequest::Result::ConnectionError,
                  "Web requests are unavailable: libcurl could not be initialised");
    return false;
  }
  CURL* easy = curl_easy_init();
  if (!easy) {
    FinishRequest(state, WebRequest::Result::ConnectionError, "Cannot create a web request");
    return false;
  }
  curl_easy_setopt(easy, CURLOPT_URL, state.url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &state);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, state.curlError);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &state);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &state);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 32L);
  curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kCurlBufferSize);
  if (state.timeout > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(state.timeout));
  if (state.lowSpeedLimit > 0 && state.lowSpeedTime > 0) {
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(state.lowSpeedLimit));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(state.lowSpeedTime));
  }
  switch (state.method) {
    case WebRequest::Method::Get:
      break;
    case WebRequest::Method::Head:
      curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
      break;
    case WebRequest::Method::Post:
      // postBody outlives the handle and is not changed while it runs.
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(state.postBody.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, state.postBody.data());
      break;
  }
  if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    FinishRequest(state, WebRequest::Result::ConnectionError, "Cannot start the web request");
    return false;
  }
  state.easy = easy;
  return true;
}

void WebRequestHub::Detach(WebRequestState& state) {
  if (state.easy) {
    curl_multi_remove_handle(multi_, state.easy);
    curl_easy_cleanup(state.easy);
    state.easy = nullptr;
  }
  if (state.fd >= 0) {
    ::close(state.fd);
    state.fd = -1;
  }
  std::erase(inFlight_, &state);
  state.inFlight = false;
}

void WebRequestHub::FinishNetwork(WebRequestState& state, CURLcode code) {
  long status = 0;
  curl_easy_getinfo(state.easy, CURLINFO_RESPONSE_CODE, &status);
  state.responseCode = status;
  Detach(state);
  if (code != CURLE_OK) {
    std::string text = state.curlError[0] != '\0' ? state.curlError : curl_easy_strerror(code);
    FinishRequest(state, WebRequest::Result::ConnectionError, std::move(text));
  } else if (status >= 400) {
    std::string text = state.statusLine.empty() ? "HTTP/1.1 " + std::to_string(status) : state.statusLine;
    FinishRequest(state, WebRequest::Result::ProtocolError, std::move(text));
  } else {
    FinishRequest(state, WebRequest::Result::Success, {});
  }
}

std::size_t WebRequestHub::AdvanceLocal(WebRequestState& state, std::size_t budget) {
  auto fail = [&](std::string text) {
    Detach(state);
    FinishRequest(state, WebRequest::Result::ConnectionError, std::move(text));
  };
  if (state.fd < 0) {
    int fd = ::open(state.localPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      fail("Cannot open file '" + state.localPath + "': " + ErrnoText(errno));
      return budget;
    }
    state.fd = fd;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
      fail("Cannot read file '" + state.localPath + "': " + ErrnoText(errno));
      return budget;
    }
    // Reading a device or a pipe could block the frame or never end.
    if (!S_ISREG(info.st_mode)) {
      fail("Cannot read file '" + state.localPath + "': not a regular file");
      return budget;
    }
    state.fileSize = info.st_size;
    state.headers = {{"Content-Length", std::to_string(info.st_size)}};
    if (state.method == WebRequest::Method::Head) {
      Detach(state);
      FinishRequest(state, WebRequest::Result::Success, {});
      return budget;
    }
    try {
      state.body.reserve(static_cast<std::size_t>(info.st_size));
    } catch (const std::exception&) {
      fail("Cannot read file '" + state.localPath + "': too large to hold in memory");
      return budget;
    }
  }
  while (budget > 0) {
    std::size_t want = std::min(budget, kLocalChunk);
    std::size_t had = state.body.size();
    try {
      state.body.resize(had + want);
    } catch (const std::exception&) {
      state.body.resize(had);
      fail("Cannot read file '" + state.localPath + "': too large to hold in memory");
      return budget;
    }
    ssize_t got = ::read(state.fd, state.body.data() + had, want);
    int error = errno;
    state.body.resize(had + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    if (got < 0) {
      if (error == EINTR) continue;
      fail("Cannot read file '" + state.localPath + "': " + ErrnoText(error));
      return budget;
    }
    if (got == 0) {
      Detach(state);
      FinishRequest(state, WebRequest::Result::Success, {});
      return budget;
    }
    budget -= static_cast<std::size_t>(got);
  }
  return budget;
}

void WebRequestHub::Poll() {
  if (inFlight_.empty()) return;
  bool anyNetwork = std::any_of(inFlight_.begin(), inFlight_.end(), [](auto* s) { return s->easy != nullptr; });
  if (multi_ && anyNetwork) {
    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      // The message dies with its handle: copy what is needed first.
      CURLcode code = message->data.result;
      WebRequestState* state = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &state);
      if (state) FinishNetwork(*state, code);
    }
  }
  std::vector<WebRequestState*> local;
  for (WebRequestState* state : inFlight_)
    if (state->local) local.push_back(state);
  std::size_t budget = kLocalReadBudget;
  for (WebRequestState* state : local) {
    budget = AdvanceLocal(*state, budget);
    if (budget == 0) break;
  }
}

}  // namespace vexora::detail
