#pragma once
// Argument readers that bindings of several modules share: the scene
// object a script names by a GameObject or any of its components, script
// functions as callbacks, and the Class.Get(object) lookup of a typed
// component.

#include <functional>
#include <string>

#include "vexora/core/GameObject.h"
#include "vexora/core/ScriptCall.h"
#include "vexora/core/ScriptValue.h"

namespace vexora {

// The scene object argument `index` names: a GameObject, or a component's
// object. Anything else raises "GameObject or Component expected".
GameObject* OwnerAt(ScriptCall& c, int index);

class ScriptArguments {
 public:
  ScriptArguments() = delete;

  // The function at `index` as a callback (empty for nil); a failing call
  // is logged by the script host. `where` names it in error lines.
  static std::function<void()> CallbackAt(ScriptCall& c, int index, std::string where);
  static std::function<void(bool)> BoolCallbackAt(ScriptCall& c, int index, std::string where);

  // The engine object of type T at `index`, or nullptr for nil; anything
  // else is a script error naming `expected`.
  template <class T>
  static T* ObjectOrNilAt(ScriptCall& c, int index, const char* expected) {
    return c.IsNil(index) ? nullptr : c.CheckObject<T>(index, expected);
  }

  // The getter of a field the scripts only write (a callback): nil.
  static void WriteOnly(ScriptCall& c) { c.PushNil(); }

  // The binding Class.Get(gameObject or component) -> the object's T, typed
  // (nil when it has none).
  template <class T>
  static void GetComponent(ScriptCall& c) {
    ScriptValue<T*>::Push(c, OwnerAt(c, 1)->template GetComponent<T>());
  }
};

}  // namespace vexora
