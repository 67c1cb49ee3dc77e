/*
 * Runs web requests for the main thread: Start() sorts an address into a network transfer, handed
 * to a libcurl lane, or a local read, done in steps on the main thread. A lane feeds headers and
 * body into the request's state through callbacks, then queues the ended transfer in finished_, by
 * way of a sync thread if its file must be synced. Collect() turns those entries into outcomes,
 * while Poll() also resets the frame's local budget and moves local reads on. The queues are
 * guarded by mutex_, and Detach() must return before a state in flight may be destroyed.
 */
#include "assets/detail/WebRequestHub.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <span>
#include <string>
#include <string_view>

#include "assets/detail/Crc32.h"
#include "assets/detail/RequestAddress.h"
#include "assets/detail/WriteAll.h"

namespace vexora::detail {
namespace {

// Acquire() and Release() change these two without a lock, so both calls and Current() belong on
// one thread.
WebRequestHub* g_hub = nullptr;
int g_hubUsers = 0;

// A single read() for local files; the per-frame time budget bounds the total.
constexpr std::size_t kLocalChunk = 1u << 20;
// Never trust a Content-Length header with more than this up front.
constexpr std::size_t kMaxReserve = 64u << 20;
// Larger reads than libcurl's 16 KiB default let one poll move more data.
constexpr long kCurlBufferSize = 256 * 1024;
// Bytes that must gather before AcceptBody() starts another write-back: 4 << 20 is 4,194,304, or 4
// MiB.
constexpr std::int64_t kWritebackStep = std::int64_t{4} << 20;

// The result of the one initialisation is kept, so a failure lasts for the life of the process and
// later hubs start without lanes.
bool CurlReady() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return ok;
}

// Returns a view into the caller's buffer, not a copy. Line ends go from the back only: " 42\r\n"
// gives "42".
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// Header names are case-insensitive; only ASCII letters are folded, so the locale plays no part.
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

// libcurl callbacks run on the worker and must not throw: a body that
// cannot be kept ends the transfer (libcurl reports a write error, and the
// hub reports the reason kept in the state).
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& state = *static_cast<WebRequestState*>(user);
  std::size_t length = size * count;
  return AcceptBody(state, reinterpret_cast<const std::uint8_t*>(data), length) ? length : 0;
}

std::string TooLong(const WebRequestState& state) {
  return "the body of " + state.url + " is longer than " + std::to_string(state.maxBody) +
         " bytes; the transfer was stopped";
}

// libcurl calls this once per header line; returning anything but the full length ends the
// transfer, which is how the limit and a failed allocation stop it.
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
      // The length in a HEAD response describes a body that will not come, so it is neither held
      // against maxBody nor reserved for.
      if (IsContentLength(name) && state.method != WebRequest::Method::Head &&
          std::from_chars(value.data(), value.data() + value.size(), expected).ec == std::errc()) {
        // Announced too long: no need to wait for the bytes.
        if (state.maxBody > 0 && expected > static_cast<std::uint64_t>(state.maxBody)) {
          state.limitError = TooLong(state);
          return 0;
        }
        // Memory is reserved only for a body kept in memory. An announced 1 GiB reserves 64 MiB,
        // and the vector grows from there as bytes arrive.
        if (state.sinkFd < 0)
          state.body.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(expected, kMaxReserve)));
      }
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return length;
}

std::string ErrnoText(int error) { return std::strerror(error); }


// This frame's local work (main thread only).
std::chrono::steady_clock::duration g_localSpent{};
int g_localWorks = 0;

}  // namespace

// Used by lanes for network bodies and by AdvanceLocal() for files read into a sink. Just one
// thread at a time feeds a given state, so a relaxed load and a later store of `received` lose no
// update.
bool AcceptBody(WebRequestState& state, const std::uint8_t* data, std::size_t length) {
  const std::int64_t have = state.received.load(std::memory_order_relaxed);
  // The limit itself is still accepted: with maxBody 100 and 90 bytes held, 10 more pass and 11
  // are refused whole, with none of them kept. A maxBody of 0 means no limit.
  if (state.maxBody > 0 && static_cast<std::uint64_t>(have) + length > static_cast<std::uint64_t>(state.maxBody)) {
    state.limitError = TooLong(state);
    return false;
  }
  if (state.sinkFd >= 0) {
    if (!WriteAll(state.sinkFd, data, length)) {
      state.sinkError = "cannot keep the body of " + state.url + ": " + ErrnoText(errno);
      return false;
    }
    // The previous value is passed back in, so the pieces add up to the CRC of the whole body,
    // whatever their sizes.
    state.crc = Crc32(std::span<const std::uint8_t>(data, length), state.crc);
    // Starts writing a large body out while it still arrives, so that the
    // sync at its end waits for the tail only.
    const std::int64_t now = have + static_cast<std::int64_t>(length);
    // Offsets count from the start of the body, so the body has to begin at offset 0 of the file.
    // With flushedTo at 0, the first write-back starts once 4 MiB are in. It only starts the
    // writing; whether the data is synced is decided by fsync in Sync().
    if (state.syncSink && now - state.flushedTo >= kWritebackStep) {
      ::sync_file_range(state.sinkFd, state.flushedTo, now - state.flushedTo, SYNC_FILE_RANGE_WRITE);
      state.flushedTo = now;
    }
  } else {
    try {
      state.body.insert(state.body.end(), data, data + length);
    } catch (const std::bad_alloc&) {
      state.limitError = "the body of " + state.url + " does not fit in memory";
      return false;
    }
  }
  state.received.store(have + static_cast<std::int64_t>(length), std::memory_order_relaxed);
  return true;
}

// Only records the outcome. A request in flight must first leave inFlight_, through Detach() or
// FinishNetwork(), or Poll() would go on working on it.
void FinishRequest(WebRequestState& state, WebRequest::Result result, std::string error) {
  state.done = true;
  state.result = result;
  state.error = std::move(error);
}

WebRequestHub* WebRequestHub::Current() { return g_hub; }

void WebRequestHub::Acquire() {
  if (g_hubUsers++ == 0) g_hub = new WebRequestHub();
}

// g_hub is cleared before the delete, so Current() already gives nullptr while the destructor ends
// the remaining requests.
void WebRequestHub::Release() {
  if (--g_hubUsers == 0) {
    WebRequestHub* hub = g_hub;
    g_hub = nullptr;
    delete hub;
  }
}

// The check comes before a piece of work, so the last piece may overrun: after 7 ms another may
// start, after 9 ms none does until Poll() resets the counters.
bool WebRequestHub::LocalWorkAllowed() { return g_localWorks == 0 || g_localSpent < kLocalFrameBudget; }

void WebRequestHub::ChargeLocalWork(std::chrono::steady_clock::duration spent) {
  ++g_localWorks;
  g_localSpent += spent;
}

// All lanes or none: if one multi handle cannot be made, the others are freed and no thread
// starts. StartNetwork() then sees that lane 0 has no thread and refuses network requests, while
// local files still work.
WebRequestHub::WebRequestHub() {
  bool ready = CurlReady();
  for (Lane& lane : lanes_) {
    if (ready) lane.multi = curl_multi_init();
    ready = ready && lane.multi;
  }
  if (!ready) {
    for (Lane& lane : lanes_)
      if (lane.multi) curl_multi_cleanup(std::exchange(lane.multi, nullptr));
    return;
  }
  for (Lane& lane : lanes_) {
    // One connection per lane: a small server (a thread per connection,
    // kept alive) would leave more connections than it has threads waiting
    // for seconds. Requests of one lane queue for its connection.
    curl_multi_setopt(lane.multi, CURLMOPT_MAX_HOST_CONNECTIONS, 1L);
    // The thread keeps a reference to its lane, which stays valid because lanes_ is a fixed array
    // that never moves its elements.
    lane.thread = std::thread([this, &lane] { Work(lane); });
  }
  for (auto& syncer : syncers_) syncer = std::thread([this] { Sync(); });
}

WebRequestHub::~WebRequestHub() {
  // This has to come before stop_ is set: Detach() waits for a lane to make another pass and for
  // running syncs to end, which needs live threads.
  FailAll("Request aborted: web requests shut down");
  if (lanes_[0].thread.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    // Idle lanes and sync threads sleep on changed_, busy lanes in curl_multi_poll, so both kinds
    // of wake-up are needed before joining.
    changed_.notify_all();
    for (Lane& lane : lanes_) {
      curl_multi_wakeup(lane.multi);
      lane.thread.join();
    }
    for (auto& syncer : syncers_) syncer.join();
  }
  for (Lane& lane : lanes_)
    if (lane.multi) curl_multi_cleanup(lane.multi);
}

void WebRequestHub::FailAll(const char* reason) {
  // A copy, because Detach() erases from inFlight_ during the loop.
  std::vector<WebRequestState*> all = inFlight_;
  for (WebRequestState* state : all) {
    Detach(*state);
    FinishRequest(*state, WebRequest::Result::ConnectionError, reason);
  }
}

// Requests refused here are finished without ever entering inFlight_, so they need no Detach().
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
    state.inFlight = true;
    inFlight_.push_back(&state);
    // Read at once as far as this frame's budget allows: a small file is
    // done before the caller next looks.
    AdvanceLocalInBudget(state);
    return;
  }
  if (!StartNetwork(state)) return;
  state.inFlight = true;
  inFlight_.push_back(&state);
  Lane* lane = nullptr;
  {
    std::lock_guard lock(mutex_);
    // The least busy lane takes it.
    for (std::size_t i = 0; i < lanes_.size(); ++i) {
      Lane& l = lanes_[i];
      // Queued and running transfers both count, and a tie keeps the lower index: loads of 2, 1,
      // 1, 3 pick lane 1.
      if (!lane || l.toAdd.size() + l.running.size() < lane->toAdd.size() + lane->running.size()) {
        lane = &l;
        state.lane = static_cast<int>(i);
      }
    }
    lane->toAdd.push_back(&state);
  }
  // The lane may be asleep on changed_ or inside curl_multi_poll; each wake-up reaches only one of
  // the two.
  changed_.notify_all();
  curl_multi_wakeup(lane->multi);
}

// Sets up the handle on the main thread. No lane knows of it until Start() puts the state into
// toAdd, so no lock is needed here.
bool WebRequestHub::StartNetwork(WebRequestState& state) {
  if (!lanes_[0].thread.joinable()) {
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
  // Keeps libcurl from using signals for timeouts, which would not be safe with several threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // Lets Work() find the state again from the handle of a finished transfer. This pointer, the
  // error buffer and the callback data all point into the state, so it must stay in place until
  // the handle is cleaned up.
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
      // With the size given, the body may hold zero bytes; otherwise libcurl would measure it as a
      // C string.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(state.postBody.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, state.postBody.data());
      break;
  }
  state.easy = easy;
  state.network = true;
  return true;
}

// The body of a lane's thread. mutex_ is held while the queues are handled and released while
// libcurl transfers or waits, so callbacks run without the lock and the main thread can queue work
// meanwhile.
void WebRequestHub::Work(Lane& lane) {
  std::unique_lock lock(mutex_);
  while (true) {
    for (WebRequestState* state : lane.toRemove) {
      auto it = std::find(lane.running.begin(), lane.running.end(), state);
      // The transfer may have ended after Detach() asked for its removal; its handle is then
      // already cleaned up and there is nothing left to remove.
      if (it == lane.running.end()) continue;
      lane.running.erase(it);
      curl_multi_remove_handle(lane.multi, state->easy);
      curl_easy_cleanup(state->easy);
      state->easy = nullptr;
    }
    lane.toRemove.clear();
    for (WebRequestState* state : lane.toAdd) {
      if (curl_multi_add_handle(lane.multi, state->easy) == CURLM_OK) {
        lane.running.push_back(state);
      } else {
        curl_easy_cleanup(state->easy);
        state->easy = nullptr;
        // Reported as a finished transfer, so that the request still ends with an error through
        // Collect().
        finished_.push_back({state, CURLE_FAILED_INIT, 0, 0});
      }
    }
    lane.toAdd.clear();
    // Raised under the same lock that emptied toRemove, so a Detach() that sees a higher count
    // knows its entry has been dealt with.
    ++lane.passes;
    changed_.notify_all();
    if (stop_) return;
    if (lane.running.empty()) {
      // With no running transfer there is nothing to poll; the lane sleeps until it gets work or
      // has to stop.
      changed_.wait(lock, [&] { return stop_ || !lane.toAdd.empty() || !lane.toRemove.empty(); });
      continue;
    }
    lock.unlock();
    int active = 0;
    curl_multi_perform(lane.multi, &active);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(lane.multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      // The message dies with its handle: copy what is needed first.
      CURL* easy = message->easy_handle;
      Finished done{nullptr, message->data.result, 0, 0};
      curl_easy_getinfo(easy, CURLINFO_PRIVATE, &done.state);
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &done.status);
      curl_off_t speed = 0;
      if (curl_easy_getinfo(easy, CURLINFO_SPEED_DOWNLOAD_T, &speed) == CURLE_OK) done.speed = speed;
      curl_multi_remove_handle(lane.multi, easy);
      curl_easy_cleanup(easy);
      // Taken afresh for each message, since `lock` is released here; it covers the state's move
      // from running to toSync_ or finished_, so Detach() never finds it between lists.
      std::lock_guard relock(mutex_);
      if (!done.state) continue;
      done.state->easy = nullptr;
      std::erase(lane.running, done.state);
      // A body kept in a file is synced off this thread, several at once,
      // before the request is seen done.
      if (done.code == CURLE_OK && done.state->sinkFd >= 0 && done.state->syncSink) {
        toSync_.push_back(done);
        changed_.notify_all();
      } else {
        finished_.push_back(done);
      }
    }
    // Returns on socket activity, on curl_multi_wakeup, or after 100 ms at the latest.
    curl_multi_poll(lane.multi, nullptr, 0, 100, nullptr);
    lock.lock();
  }
}

void WebRequestHub::Sync() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return stop_ || !toSync_.empty(); });
    if (stop_) return;
    Finished done = toSync_.front();
    toSync_.erase(toSync_.begin());
    // Marks the state as in use while the lock is released for fsync; Detach() waits until it is
    // gone from this list.
    syncing_.push_back(done.state);
    const int fd = done.state->sinkFd;
    lock.unlock();
    const bool ok = ::fsync(fd) == 0;
    // Saved at once, since taking the lock again could change errno.
    const int error = errno;
    lock.lock();
    std::erase(syncing_, done.state);
    if (ok) {
      done.state->sinkSynced = true;
    } else {
      done.state->sinkError = "cannot sync the body of " + done.state->url + ": " + ErrnoText(error);
      // Turns a completed transfer into a failed one, so FinishNetwork() reports sinkError instead
      // of success.
      done.code = CURLE_WRITE_ERROR;
    }
    finished_.push_back(done);
    changed_.notify_all();
  }
}

// Must be called without mutex_ held. It may block until the lane's next pass, or until a running
// fsync of this body ends.
void WebRequestHub::Detach(WebRequestState& state) {
  if (state.network) {
    std::unique_lock lock(mutex_);
    Lane& lane = lanes_[static_cast<std::size_t>(state.lane)];
    // Still queued: the lane has not taken the handle yet, so it can be freed right here.
    if (auto it = std::find(lane.toAdd.begin(), lane.toAdd.end(), &state); it != lane.toAdd.end()) {
      lane.toAdd.erase(it);
      curl_easy_cleanup(state.easy);
      state.easy = nullptr;
    } else if (std::find(lane.running.begin(), lane.running.end(), &state) != lane.running.end()) {
      // Wait until the lane's thread has let go of it: after that pass no
      // callback of this transfer can run.
      lane.toRemove.push_back(&state);
      // Read under the lock: if it is 41, the pass that empties toRemove makes it 42 and ends the
      // wait.
      const std::uint64_t pass = lane.passes;
      changed_.notify_all();
      curl_multi_wakeup(lane.multi);
      changed_.wait(lock, [&] { return lane.passes > pass; });
    }
    // The order matters: first no sync thread can pick the state up any more, then a running sync
    // is waited for, and only then is finished_ cleared, because that sync adds an entry there as
    // it ends.
    std::erase_if(toSync_, [&](const Finished& f) { return f.state == &state; });
    changed_.wait(lock, [&] { return std::find(syncing_.begin(), syncing_.end(), &state) == syncing_.end(); });
    std::erase_if(finished_, [&](const Finished& f) { return f.state == &state; });
    state.network = false;
  }
  if (state.fd >= 0) {
    ::close(state.fd);
    state.fd = -1;
  }
  std::erase(inFlight_, &state);
  state.inFlight = false;
}

void WebRequestHub::FinishNetwork(const Finished& finished) {
  WebRequestState& state = *finished.state;
  state.responseCode = finished.status;
  state.averageSpeed = finished.speed;
  state.network = false;
  std::erase(inFlight_, &state);
  state.inFlight = false;
  if (finished.code != CURLE_OK) {
    std::string text;
    // libcurl knows only that a write callback refused data, so the reason noted in the state goes
    // first.
    if (!state.limitError.empty()) {
      text = state.limitError;
    } else if (!state.sinkError.empty()) {
      text = state.sinkError;
    } else {
      text = state.curlError[0] != '\0' ? state.curlError : curl_easy_strerror(finished.code);
    }
    FinishRequest(state, WebRequest::Result::ConnectionError, std::move(text));
  } else if (finished.status >= 400) {
    // The transfer itself worked, so headers and body stay readable. Without a status line, a 404
    // gives the text "HTTP/1.1 404".
    std::string text =
        state.statusLine.empty() ? "HTTP/1.1 " + std::to_string(finished.status) : state.statusLine;
    FinishRequest(state, WebRequest::Result::ProtocolError, std::move(text));
  } else {
    FinishRequest(state, WebRequest::Result::Success, {});
  }
}

void WebRequestHub::Collect() {
  std::vector<Finished> done;
  {
    std::lock_guard lock(mutex_);
    if (finished_.empty()) return;
    // Takes the whole list in one swap, so the lanes are not held up while the requests are
    // finished.
    done.swap(finished_);
  }
  for (const Finished& f : done) FinishNetwork(f);
}

// One step of a local read: the first call opens and checks the file, and each call reads at most
// one chunk. A request that ends here is detached first, which closes the descriptor.
void WebRequestHub::AdvanceLocal(WebRequestState& state) {
  auto fail = [&](std::string text) {
    Detach(state);
    FinishRequest(state, WebRequest::Result::ConnectionError, std::move(text));
  };
  auto succeed = [&] {
    Detach(state);
    FinishRequest(state, WebRequest::Result::Success, {});
  };
  if (state.fd < 0) {
    int fd = ::open(state.localPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail("Cannot open file '" + state.localPath + "': " + ErrnoText(errno));
    state.fd = fd;
    struct stat info {};
    if (::fstat(fd, &info) != 0) return fail("Cannot read file '" + state.localPath + "': " + ErrnoText(errno));
    // Reading a device or a pipe could block the frame or never end.
    if (!S_ISREG(info.st_mode)) return fail("Cannot read file '" + state.localPath + "': not a regular file");
    state.fileSize = info.st_size;
    // Gives a local file the length header a server would send; for a HEAD request this is the
    // whole answer.
    state.headers = {{"Content-Length", std::to_string(info.st_size)}};
    if (state.method == WebRequest::Method::Head) return succeed();
    if (state.maxBody > 0 && info.st_size > state.maxBody) {
      state.limitError = TooLong(state);
      return fail(state.limitError);
    }
    if (state.sinkFd < 0) {
      try {
        // Sized once; the reads below fill it in place.
        state.body.resize(static_cast<std::size_t>(info.st_size));
      } catch (const std::exception&) {
        return fail("Cannot read file '" + state.localPath + "': too large to hold in memory");
      }
    }
  }
  const std::int64_t had = state.received.load(std::memory_order_relaxed);
  std::uint8_t* dst = nullptr;
  std::size_t want = kLocalChunk;
  // Into a sink, the file is read until read() returns 0, so bytes added after opening are
  // included, and AcceptBody() applies maxBody to them.
  if (state.sinkFd >= 0) {
    scratch_.resize(kLocalChunk);
    dst = scratch_.data();
  } else {
    // A file that grew since it was opened is read as far as it was then.
    want = std::min<std::size_t>(want, state.body.size() - static_cast<std::size_t>(had));
    dst = state.body.data() + had;
    if (want == 0) return succeed();
  }
  ssize_t got = ::read(state.fd, dst, want);
  if (got < 0) {
    // Nothing was read, so the request stays in flight and the next step tries again from the same
    // offset.
    if (errno == EINTR) return;
    return fail("Cannot read file '" + state.localPath + "': " + ErrnoText(errno));
  }
  if (got == 0) {
    // A file that shrank since it was opened ends where it ends.
    if (state.sinkFd < 0) state.body.resize(static_cast<std::size_t>(had));
    return succeed();
  }
  if (state.sinkFd >= 0) {
    if (!AcceptBody(state, dst, static_cast<std::size_t>(got)))
      return fail(!state.sinkError.empty() ? state.sinkError : state.limitError);
  } else {
    // The bytes are already in place in the body; only the count, which is also the next write
    // position, moves on.
    state.received.store(had + got, std::memory_order_relaxed);
  }
}

void WebRequestHub::AdvanceLocalInBudget(WebRequestState& state) {
  // Detach() clears inFlight when the read succeeds or fails, and that ends the loop before the
  // budget does.
  while (state.inFlight && LocalWorkAllowed()) {
    auto began = std::chrono::steady_clock::now();
    AdvanceLocal(state);
    ChargeLocalWork(std::chrono::steady_clock::now() - began);
  }
}

// Meant to be called once per frame: work done by Start() after this call counts against the same
// budget until the next one.
void WebRequestHub::Poll() {
  g_localSpent = {};
  g_localWorks = 0;
  Collect();
  // Collected first, because a read that ends erases its state from inFlight_. The order is that
  // of starting, so older requests get the budget first.
  std::vector<WebRequestState*> local;
  for (WebRequestState* state : inFlight_)
    if (state->local) local.push_back(state);
  for (WebRequestState* state : local) {
    AdvanceLocalInBudget(*state);
    if (!LocalWorkAllowed()) break;
  }
}

}  // namespace vexora::detail
