#pragma once
// What the bundle side needs of a WebRequest beyond its public face: the
// body sent to a file (the bundle cache's temporary file) instead of memory,
// with its CRC-32 taken on the way.

#include <cstdint>
#include <string>
#include <vector>

#include "vexora/assets/WebRequest.h"

namespace vexora::detail {

struct WebRequestAccess {
  // Before SendWebRequest: the body goes to `fd` (not owned; kept open by
  // the caller until the request is done or destroyed). With `sync` a
  // network transfer's file is synced before the request turns done.
  static void SendBodyTo(WebRequest& request, int fd, bool sync);
  // Whether that sync happened.
  static bool BodySynced(const WebRequest& request);
  // The CRC-32 of the body written to the file.
  static std::uint32_t BodyCrc(const WebRequest& request);
  // Moves the body out of a done request (no copy).
  static std::vector<std::uint8_t> TakeBody(WebRequest& request);
};

}  // namespace vexora::detail
