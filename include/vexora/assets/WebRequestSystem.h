#pragma once
// The web request facility's lifetime and its per-frame pump.
//
// Create one WebRequestSystem on the main thread before any other thread
// starts (the first one initialises libcurl for the process; libcurl is
// never de-initialised) and keep it for as long as requests are made.
// Instances nest: they share one libcurl multi handle and the worker thread
// that drives it, which live until the last instance is destroyed. Destroying the last instance ends every
// request still in flight as a ConnectionError; the WebRequest objects stay
// valid.

namespace vexora {

class WebRequestSystem {
 public:
  WebRequestSystem();
  ~WebRequestSystem();
  WebRequestSystem(const WebRequestSystem&) = delete;
  WebRequestSystem& operator=(const WebRequestSystem&) = delete;

  // Advances every request in flight without blocking or sleeping: finishes
  // the network transfers that the worker thread completed and reads local
  // files for up to the frame's time budget. Call once per frame, at its
  // start, on the main thread. Does nothing when no instance exists.
  static void Poll();

  // Whether an instance exists, i.e. whether requests can be sent.
  static bool Active();
};

}  // namespace vexora
