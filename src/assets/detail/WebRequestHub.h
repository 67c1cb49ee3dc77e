#pragma once
// The process-wide runner behind WebRequestSystem: a few lanes, each a
// libcurl multi handle driven by a thread of its own, and the list of
// requests in flight (network and local). Its interface is for the main
// thread only.
//
// Network transfers run on the lanes without pause, so a transfer never
// waits for the next frame; a body streamed into a file that asks for it is
// synced by one of a few sync threads when the transfer ends; a finished transfer is handed back to the main
// thread by Poll() or by Collect() (which WebRequest::isDone calls), so a
// request turns done only on the main thread. Local files are read on the
// main thread within a per-frame time budget that the bundle cache's reads
// share (LocalWork).

#include <curl/curl.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <mutex>
#include <thread>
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
  // away or finishing it itself). Once it returns the worker no longer
  // touches the state.
  void Detach(WebRequestState& state);
  void Poll();
  // Finishes the network transfers that the worker has completed.
  void Collect();

  // Time per frame for reading local files and cached bundles, so that a
  // large start does not hold up one frame for long.
  static constexpr std::chrono::microseconds kLocalFrameBudget{8000};
  // Whether this frame's local budget has time left. At least one piece of
  // local work runs per frame, whatever it costs.
  static bool LocalWorkAllowed();
  // Counts time spent on local work against this frame's budget.
  static void ChargeLocalWork(std::chrono::steady_clock::duration spent);

 private:
  struct Finished {
    WebRequestState* state;
    CURLcode code;
    long status;
    std::int64_t speed;
  };

  WebRequestHub();
  ~WebRequestHub();
  WebRequestHub(const WebRequestHub&) = delete;
  WebRequestHub& operator=(const WebRequestHub&) = delete;

  bool StartNetwork(WebRequestState& state);
  void FinishNetwork(const Finished& finished);
  void AdvanceLocal(WebRequestState& state);
  void AdvanceLocalInBudget(WebRequestState& state);
  void FailAll(const char* reason);
  // One thread with its own libcurl multi handle: lanes run transfers side
  // by side, each writing its own bodies.
  struct Lane {
    CURLM* multi = nullptr;
    std::thread thread;
    std::vector<WebRequestState*> toAdd;
    std::vector<WebRequestState*> toRemove;
    std::vector<WebRequestState*> running;  // added to the multi handle
    std::uint64_t passes = 0;                // loop passes, for Detach to wait on
  };
  static constexpr std::size_t kLanes = 4;

  void Work(Lane& lane);
  void Sync();

  std::vector<WebRequestState*> inFlight_;  // main thread only
  std::vector<std::uint8_t> scratch_;       // local reads into a sink

  // Shared with the lanes and syncers, under mutex_ (a lane's multi handle
  // and thread are its own).
  std::mutex mutex_;
  std::condition_variable changed_;
  std::array<Lane, kLanes> lanes_;
  std::vector<Finished> finished_;
  std::vector<Finished> toSync_;            // done, the file to be synced
  std::vector<WebRequestState*> syncing_;   // being synced right now
  bool stop_ = false;
  std::thread syncers_[3];
};

// Ends a request: sets its outcome and marks it done. Closes its file.
void FinishRequest(WebRequestState& state, WebRequest::Result result, std::string error);

}  // namespace vexora::detail
