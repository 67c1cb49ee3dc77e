#pragma once
// One HTTP(S) or local-file request, driven by WebRequestSystem::Poll().
// Network transfers run on the facility's worker thread; a request turns
// done only on the main thread (in Poll() or in isDone()).
//
// Ownership: the factories return a std::shared_ptr; the caller's pointers
// are the only owners. The facility keeps no reference of its own, so
// dropping the last pointer while the request is in flight cancels the
// transfer (it is taken off the facility at once). When the facility shuts
// down first, every request still in flight ends as a ConnectionError and
// stays valid to read and destroy.
//
// Addresses: "http://" and "https://" (and any other "scheme://" that libcurl
// knows) go over the network; "file://" URLs (host empty or "localhost",
// percent-escapes decoded, query and fragment ignored) and plain paths
// without a scheme (absolute, or relative to the working directory) are read
// from disk. A local read fills the same fields as a transfer: code 0, a
// "Content-Length" header with the file size, the body, and bytes received
// growing as the file is read in chunks (within a per-frame time budget, so
// a large file may take several polls). Only regular files can be read; a
// POST to a local address fails.
//
// Body limit: a body longer than maxBodySize, or announced longer by its
// Content-Length, ends the request at once as a ConnectionError whose error
// says so; the bytes are never all taken in.
//
// Threads: main thread only, like the facility. Nothing here calls back into
// user code, so a request may be destroyed at any point between polls.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vexora {

namespace detail {
struct WebRequestState;
struct WebRequestAccess;
}

class WebRequest {
 public:
  enum class Method { Get, Head, Post };

  // InProgress until done. ConnectionError: the transfer failed (refused,
  // unresolved, time-out, stall, aborted, local file missing or unreadable).
  // ProtocolError: the server answered with a status >= 400.
  enum class Result { InProgress, Success, ConnectionError, ProtocolError };

  // Ordered name/value pairs, sent as application/x-www-form-urlencoded.
  using Form = std::vector<std::pair<std::string, std::string>>;
  using Headers = std::vector<std::pair<std::string, std::string>>;

  static std::shared_ptr<WebRequest> Get(std::string url);
  static std::shared_ptr<WebRequest> Head(std::string url);
  static std::shared_ptr<WebRequest> Post(std::string url, const Form& form);

  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Read when the request is sent; later changes have no effect. Local
  // reads ignore them.
  int timeout = 0;         // whole-transfer limit in seconds; 0 = none
  int lowSpeedLimit = 1;   // a transfer slower than this many bytes/s ...
  int lowSpeedTime = 30;   // ... for this many seconds fails; 0 = never
  static constexpr std::int64_t kDefaultMaxBodySize = std::int64_t{1} << 30;
  std::int64_t maxBodySize = kDefaultMaxBodySize;  // 0 = no limit

  // Starts the request. A network transfer runs on the facility's worker
  // thread and is seen done by a later Poll() or isDone(), never when this
  // returns. A local file is read at once as far as the frame's local time
  // budget allows (a small file is done when this returns), the rest in
  // later polls. Without a WebRequestSystem the request is done at once
  // with a ConnectionError. A request is sent at most once; further calls
  // and calls after Abort() do nothing.
  void SendWebRequest();

  // Ends the request as a ConnectionError with the error "Request aborted",
  // unless it is already done.
  void Abort();

  bool isDone() const;
  Result result() const;
  // Empty unless the request failed. Transfer failures carry libcurl's
  // message; a ProtocolError carries the status line as the server sent it,
  // e.g. "HTTP/1.1 404 Not Found".
  const std::string& error() const;
  // The HTTP status of the last response (after redirects); 0 for local
  // files and before any response arrived.
  long responseCode() const;
  // Body bytes received so far; grows while the request runs.
  std::int64_t downloadedBytes() const;
  // The transfer's average rate in bytes per second once done (0 for local
  // files and before the end).
  std::int64_t averageSpeed() const;

  // Headers of the last response in the order received. Lookup ignores
  // case and gives the first header of that name; absent when missing.
  std::optional<std::string> GetResponseHeader(std::string_view name) const;
  const Headers& GetResponseHeaders() const;

  // The response body (also kept for error statuses; empty for HEAD). The
  // reference stays valid while the request lives; it grows while in flight.
  const std::vector<std::uint8_t>& data() const;
  // The body as text: its bytes unchanged, expected to be UTF-8.
  std::string text() const;

  const std::string& url() const;
  Method method() const;

 private:
  friend struct detail::WebRequestAccess;
  WebRequest(Method method, std::string url, std::string body);

  std::unique_ptr<detail::WebRequestState> state_;
};

}  // namespace vexora
