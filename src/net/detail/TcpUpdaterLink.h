#pragma once
// The part of a TcpNet::Updater that other threads write: the failure flag,
// the unanswered-heartbeat count and the stored connected callback. It is
// shared (by shared_ptr) between the component and its client, so a worker
// or heartbeat thread can still write to it after the component has been
// destroyed; such writes then reach nobody.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace vexora::detail {

struct TcpUpdaterLink {
  using Action = std::function<void()>;

  TcpUpdaterLink() = default;
  TcpUpdaterLink(const TcpUpdaterLink&) = delete;
  TcpUpdaterLink& operator=(const TcpUpdaterLink&) = delete;
  ~TcpUpdaterLink() { delete connected.exchange(nullptr); }

  // Replaces the stored connected callback; an empty one clears it.
  void SetConnected(Action action) {
    Action* fresh = action ? new Action(std::move(action)) : nullptr;
    delete connected.exchange(fresh);
  }
  // Takes the stored callback, leaving none; null when none was stored.
  std::unique_ptr<Action> TakeConnected() { return std::unique_ptr<Action>(connected.exchange(nullptr)); }

  std::atomic<bool> connectError{false};
  std::atomic<std::int32_t> HeartBeatNoReply{0};
  // Owned: whoever exchanges a pointer out deletes it.
  std::atomic<Action*> connected{nullptr};
};

}  // namespace vexora::detail
