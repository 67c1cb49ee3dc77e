/*
 * Hooks a callback to an object's enable and disable events, adding an ObjectActiveListener when
 * there is none. The Transform overload forwards to the GameObject one, so null of either kind
 * returns null and drops the callback.
 */
#include "vexora/widgets/_ObjectActiveListener.h"

#include "vexora/core/GameObject.h"
#include "vexora/core/Transform.h"
#include "vexora/widgets/ObjectActiveListener.h"

namespace vexora {

ObjectActiveListener* _ObjectActiveListener::ListenActiveEvent(GameObject* obj, std::function<void(bool)> active) {
  if (!obj) return nullptr;
  auto* listener = obj->GetComponent<ObjectActiveListener>();
  if (!listener) listener = obj->AddComponent<ObjectActiveListener>();
  listener->ListenEnableDisableEvent(std::move(active));
  return listener;
}

ObjectActiveListener* _ObjectActiveListener::ListenActiveEvent(Transform* obj, std::function<void(bool)> active) {
  return ListenActiveEvent(obj ? obj->gameObject() : nullptr, std::move(active));
}

}  // namespace vexora
