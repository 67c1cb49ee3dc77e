/*
 * Converts script arguments into a GameObject or into std::function callbacks that own the script
 * function and call it later. If no function was given, the callback is empty and must be tested
 * before use.
 */
#include "vexora/core/ScriptArguments.h"

#include <utility>

#include "vexora/core/ScriptFunctionRef.h"

namespace vexora {

GameObject* OwnerAt(ScriptCall& c, int index) {
  Object* o = c.ObjectAt(index);
  GameObject* go = dynamic_cast<GameObject*>(o);
  // A component stands for the object it is attached to.
  if (auto* comp = dynamic_cast<Component*>(o)) go = comp->gameObject();
  if (!go) c.Fail(index, "GameObject or Component");
  return go;
}

std::function<void()> ScriptArguments::CallbackAt(ScriptCall& c, int index, std::string where) {
  ScriptFunctionRef f = c.Function(index, std::move(where));
  if (!f) return nullptr;
  return [f = std::move(f)] { f.Call(); };
}

std::function<void(bool)> ScriptArguments::BoolCallbackAt(ScriptCall& c, int index, std::string where) {
  ScriptFunctionRef f = c.Function(index, std::move(where));
  if (!f) return nullptr;
  // The inner lambda pushes `on` as the script function's argument.
  return [f = std::move(f)](bool on) { f.Call([on](ScriptCall& args) { args.PushBoolean(on); }); };
}

}  // namespace vexora
