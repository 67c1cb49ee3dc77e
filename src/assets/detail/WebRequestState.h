#pragma once
// What a WebRequest holds, shared by the request and the hub that runs it.
//
// Threads: network transfers run on one of the hub's lane threads. While a
// transfer runs, that thread alone writes the response fields (headers,
// status line, body, sink, crc, limitError); the main thread reads them only
// after the hub has handed the finished transfer back (under the hub's
// mutex), except `received`, which is atomic for progress reads.

#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "vexora/assets/WebRequest.h"

namespace vexora::detail {

struct WebRequestState {
  WebRequest::Method method = WebRequest::Method::Get;
  std::string url;
  std::string postBody;
  // Copied from the request when it is sent.
  int timeout = 0;
  int lowSpeedLimit = 0;
  int lowSpeedTime = 0;
  // The longest body accepted; a longer one (or a Content-Length above it)
  // ends the request at once with limitError.
  std::int64_t maxBody = 0;

  bool sent = false;
  bool done = false;
  // While true the hub lists this state and may touch it during Poll();
  // only the hub sets or clears it.
  bool inFlight = false;

  WebRequest::Result result = WebRequest::Result::InProgress;
  std::string error;
  long responseCode = 0;
  std::string statusLine;
  WebRequest::Headers headers;
  std::vector<std::uint8_t> body;
  std::atomic<std::int64_t> received{0};
  // Average transfer rate in bytes per second, set when a transfer ends.
  std::int64_t averageSpeed = 0;

  // When sinkFd >= 0 the body goes to that file instead of `body` (the
  // request does not own the descriptor), and crc is its CRC-32, computed
  // on the way. sinkError names a write that failed.
  int sinkFd = -1;
  bool syncSink = false;    // sync the file before the request is done
  bool sinkSynced = false;  // it was
  std::int64_t flushedTo = 0;  // writeback started up to here
  std::uint32_t crc = 0;
  std::string sinkError;
  std::string limitError;

  // Network transfers.
  CURL* easy = nullptr;
  bool network = false;
  int lane = -1;  // the hub's lane that runs it
  char curlError[CURL_ERROR_SIZE] = {};

  // Local reads.
  bool local = false;
  std::string localPath;
  int fd = -1;
  std::int64_t fileSize = 0;
};

// Takes `length` body bytes: appends them to the body or writes them to the
// sink, keeping crc and received up to date. False (with limitError or
// sinkError set) when they exceed maxBody or cannot be kept.
bool AcceptBody(WebRequestState& state, const std::uint8_t* data, std::size_t length);

}  // namespace vexora::detail
