#pragma once
// The scripts' way to listen to an object being enabled and disabled: one
// ObjectActiveListener per object, added on first use; a second call
// replaces its callback rather than adding another listener.

#include <functional>

namespace vexora {

class GameObject;
class ObjectActiveListener;
class Transform;

class _ObjectActiveListener {
 public:
  _ObjectActiveListener() = delete;
  // The object's listener with `active` as its callback; nullptr for an
  // absent object.
  static ObjectActiveListener* ListenActiveEvent(GameObject* obj, std::function<void(bool)> active);
  static ObjectActiveListener* ListenActiveEvent(Transform* obj, std::function<void(bool)> active);
};

}  // namespace vexora
