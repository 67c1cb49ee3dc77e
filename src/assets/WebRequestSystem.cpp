/*
 * Ties the hub to object lifetime: each WebRequestSystem acquires it when constructed and releases
 * it when destroyed, and Poll does nothing without one.
 */
#include "vexora/assets/WebRequestSystem.h"

#include "assets/detail/WebRequestHub.h"

namespace vexora {

WebRequestSystem::WebRequestSystem() { detail::WebRequestHub::Acquire(); }
WebRequestSystem::~WebRequestSystem() { detail::WebRequestHub::Release(); }

void WebRequestSystem::Poll() {
  if (detail::WebRequestHub* hub = detail::WebRequestHub::Current()) hub->Poll();
}

bool WebRequestSystem::Active() { return detail::WebRequestHub::Current() != nullptr; }

}  // namespace vexora
