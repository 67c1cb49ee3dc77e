/*
 * Gives callers a handle on one HTTP request, while the hub does the transfer. Get, Head and Post
 * only fill in a WebRequestState; SendWebRequest copies the limits into it and hands it to the
 * hub, and the accessors read results from that same state. A request is sent at most once.
 * WebRequestAccess reaches into the state for internal callers that want the body in a file
 * descriptor or moved out.
 */
#include "vexora/assets/WebRequest.h"

#include "assets/detail/RequestAddress.h"
#include "assets/detail/WebRequestAccess.h"
#include "assets/detail/WebRequestHub.h"
#include "assets/detail/WebRequestState.h"

namespace vexora {
namespace {

// Folds ASCII letters only, independent of the locale; this suits header names.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  return std::shared_ptr<WebRequest>(new WebRequest(Method::Get, std::move(url), {}));
}

std::shared_ptr<WebRequest> WebRequest::Head(std::string url) {
  return std::shared_ptr<WebRequest>(new WebRequest(Method::Head, std::move(url), {}));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const Form& form) {
  return std::shared_ptr<WebRequest>(new WebRequest(Method::Post, std::move(url), detail::EncodeForm(form)));
}

WebRequest::WebRequest(Method method, std::string url, std::string body)
    : state_(std::make_unique<detail::WebRequestState>()) {
  state_->method = method;
  state_->url = std::move(url);
  state_->postBody = std::move(body);
}

WebRequest::~WebRequest() {
  // A request in flight implies a live hub: the hub finishes every request
  // it still runs before it goes away.
  if (state_->inFlight) detail::WebRequestHub::Current()->Detach(*state_);
}

void WebRequest::SendWebRequest() {
  // A second send, or one after Abort, does nothing.
  if (state_->sent || state_->done) return;
  // Copied at this point, so changing the public fields after sending has no effect on the state.
  // A negative maxBodySize is stored as 0.
  state_->timeout = timeout;
  state_->lowSpeedLimit = lowSpeedLimit;
  state_->lowSpeedTime = lowSpeedTime;
  state_->maxBody = maxBodySize > 0 ? maxBodySize : 0;
  detail::WebRequestHub* hub = detail::WebRequestHub::Current();
  if (!hub) {
    // Without a hub the request still ends through FinishRequest, so the caller finds a
    // ConnectionError and not a request that waits forever.
    state_->sent = true;
    detail::FinishRequest(*state_, Result::ConnectionError,
                          "Web requests are not running: no WebRequestSystem exists");
    return;
  }
  hub->Start(*state_);
}

// Detaches from the hub before finishing, so the hub no longer works on a state that is being
// completed here. Aborting an unsent request marks it as sent, and a finished one keeps its
// result.
void WebRequest::Abort() {
  if (state_->done) return;
  if (state_->inFlight) detail::WebRequestHub::Current()->Detach(*state_);
  state_->sent = true;
  detail::FinishRequest(*state_, Result::ConnectionError, "Request aborted");
}

bool WebRequest::isDone() const {
  // A transfer the worker has finished is seen at once, not at the next poll.
  if (!state_->done && state_->network) detail::WebRequestHub::Current()->Collect();
  return state_->done;
}
WebRequest::Result WebRequest::result() const { return state_->result; }
const std::string& WebRequest::error() const { return state_->error; }
long WebRequest::responseCode() const { return state_->responseCode; }
// Relaxed order is enough for a progress count; it promises nothing about the other fields.
std::int64_t WebRequest::downloadedBytes() const { return state_->received.load(std::memory_order_relaxed); }
// Reads 0 until the request is done.
std::int64_t WebRequest::averageSpeed() const { return state_->done ? state_->averageSpeed : 0; }

// Returns the first match if a header occurs more than once, and tells an absent header from an
// empty one.
std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
  for (const auto& [key, value] : state_->headers)
    if (EqualsIgnoreCase(key, name)) return value;
  return std::nullopt;
}

const WebRequest::Headers& WebRequest::GetResponseHeaders() const { return state_->headers; }
const std::vector<std::uint8_t>& WebRequest::data() const { return state_->body; }
std::string WebRequest::text() const { return std::string(state_->body.begin(), state_->body.end()); }
const std::string& WebRequest::url() const { return state_->url; }
WebRequest::Method WebRequest::method() const { return state_->method; }

}  // namespace vexora

namespace vexora::detail {

// Call before SendWebRequest, so that the state is complete when the hub gets it.
void WebRequestAccess::SendBodyTo(WebRequest& request, int fd, bool sync) {
  request.state_->sinkFd = fd;
  request.state_->syncSink = sync;
}
bool WebRequestAccess::BodySynced(const WebRequest& request) { return request.state_->sinkSynced; }
std::uint32_t WebRequestAccess::BodyCrc(const WebRequest& request) { return request.state_->crc; }
// Moves the body out, so data() and text() no longer give it afterwards.
std::vector<std::uint8_t> WebRequestAccess::TakeBody(WebRequest& request) { return std::move(request.state_->body); }

}  // namespace vexora::detail
