#pragma once
// What a WebRequest holds, shared by the request and the hub that runs it.

#include <curl/curl.h>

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

  // Network transfers.
  CURL* easy = nullptr;
  char curlError[CURL_ERROR_SIZE] = {};

  // Local reads.
  bool local = false;
  std::string localPath;
  int fd = -1;
  std::int64_t fileSize = 0;
};

}  // namespace vexora::detail
