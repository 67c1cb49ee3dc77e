#pragma once
// The part of a UDPNet::Updater that the client's heartbeat and receive
// threads write. Shared by the component, the client and the threads of
// the connection, so it outlives whichever goes first; writes after the
// component is gone reach nobody.

#include <atomic>
#include <cstdint>

namespace vexora::detail {

struct UDPNetUpdaterFlags {
  // A send or the receive thread saw the connection fail.
  std::atomic<bool> connectError{false};
  // Heartbeats sent and not yet answered.
  std::atomic<std::int32_t> HeartBeatNoReply{0};
};

}  // namespace vexora::detail
