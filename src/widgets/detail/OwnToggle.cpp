/*
 * Adds a handler to the Toggle on a component's own object and removes it again, with the Ref and
 * the token kept by the caller as a pair.
 */
#include "widgets/detail/OwnToggle.h"

#include "vexora/core/GameObject.h"
#include "vexora/core/Logger.h"
#include "vexora/ui/Toggle.h"

namespace vexora::detail {

EventToken ListenOwnToggle(Component& owner, Ref<Toggle>& toggle, std::function<void(bool)> handler) {
  Toggle* t = owner.GetComponent<Toggle>();
  toggle = t;
  if (!t) {
    Logger::Error("'" + owner.gameObject()->name() + "' has no Toggle to follow");
    return 0;
  }
  return t->onValueChanged.Add(std::move(handler));
}

void StopListening(Ref<Toggle>& toggle, EventToken& token) {
  // Token 0 means nothing was added, so a repeated call is harmless.
  if (Toggle* t = toggle.get(); t && token) t->onValueChanged.Remove(token);
  token = 0;
  toggle = nullptr;
}

}  // namespace vexora::detail
