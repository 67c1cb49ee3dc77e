#pragma once
// Tells a callback when its object is enabled (true) or disabled (false).
// Attach it through _ObjectActiveListener::ListenActiveEvent, which keeps
// one listener per object.

#include <functional>

#include "vexora/core/Behaviour.h"

namespace vexora {

class ObjectActiveListener : public Behaviour {
 public:
  std::function<void(bool)> enableEvent;

  // Sets (replaces) the callback.
  void ListenEnableDisableEvent(std::function<void(bool)> a) { enableEvent = std::move(a); }

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace vexora
