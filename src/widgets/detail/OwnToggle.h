#pragma once
// The toggle components listen to the toggle on their own object and let
// go of it when they are destroyed (the toggle may outlive them).

#include <functional>

#include "vexora/core/Event.h"
#include "vexora/core/Ref.h"

namespace vexora {
class Component;
class Toggle;
}

namespace vexora::detail {

// Adds `handler` to the value changes of the toggle on `owner`'s object,
// remembered in `toggle`; 0 (and an error line) when there is no toggle.
EventToken ListenOwnToggle(Component& owner, Ref<Toggle>& toggle, std::function<void(bool)> handler);
void StopListening(Ref<Toggle>& toggle, EventToken& token);

}  // namespace vexora::detail
