/*
 * Pairs a callback with a flag that Invoke returns after the call; an empty callback is logged and
 * gives true.
 */
#include "vexora/sprites/EventFrame.h"

#include <utility>

#include "vexora/core/Logger.h"

namespace vexora {

EventFrame EventFrame::Get(std::function<void()> a, bool del) {
  EventFrame e;
  e.a = std::move(a);
  e.invokeDel = del;
  return e;
}

bool EventFrame::Invoke() const {
  if (!a) {
    Logger::Error("empty");
    return true;
  }
  a();
  return invokeDel;
}

}  // namespace vexora
