#pragma once
// The process-wide runner behind WebRequestSystem: one libcurl multi handle
// and the list of requests in flight (network and local). Main thread only.

#include <curl/curl.h>

#include <vector>

#include "assets/detail/WebRequestState.h"

namespace vexora::detail {

class WebRequestHub {
 public:
  // The hub while at least one WebRequestSystem exists, else nullptr.
  static WebRequestHub* Current();
  static void Acquire();
  static void Release();

  // Puts a request in flight; a request that cannot start is finished at
  // once with a ConnectionError.
  void Start(WebRequestState& state);
  // Takes a request out of flight without finishing it (its owner is going
  // away or finishing it itself).
  void Detach(WebRequestState& state);
  void Poll();

  // Bytes of local files read per Poll across all requests, so that a large
  // file never holds up a frame for long.
  static constexpr std::size_t kLocalReadBudget = 4u << 20;

 private:
  WebRequestHub();
  ~WebRequestHub();
  WebRequestHub(const WebRequestHub&) = delete;
  WebRequestHub& operator=(const WebRequestHub&) = delete;

  bool StartNetwork(WebRequestState& state);
  void FinishNetwork(WebRequestState& state, CURLcode code);
  // Returns the budget left.
  std::size_t AdvanceLocal(WebRequestState& state, std::size_t budget);
  void FailAll(const char* reason);

  CURLM* multi_ = nullptr;
  std::vector<WebRequestState*> inFlight_;
};

// Ends a request: sets its outcome and marks it done. Closes its file.
void FinishRequest(WebRequestState& state, WebRequest::Result result, std::string error);

}  // namespace vexora::detail
