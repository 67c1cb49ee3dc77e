#pragma once
// Callback fields of the widgets as the scripts set them: a script function
// (nil clears) wrapped in the field's std::function; its arguments pushed
// in order, a 2D vector as two numbers.

#include <functional>
#include <type_traits>
#include <utility>

#include "vexora/core/BindingRegistry.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/ScriptCall.h"
#include "vexora/core/ScriptFunctionRef.h"
#include "vexora/core/Vector2.h"

namespace vexora::detail {

inline void PushArgument(ScriptCall& c, float v) { c.PushNumber(v); }
inline void PushArgument(ScriptCall& c, bool v) { c.PushBoolean(v); }
inline void PushArgument(ScriptCall& c, const Vector2& v) {
  c.PushNumber(v.x);
  c.PushNumber(v.y);
}

template <class F>
struct ScriptCallback;
template <class... A>
struct ScriptCallback<std::function<void(A...)>> {
  static std::function<void(A...)> From(ScriptFunctionRef f) {
    if (!f) return {};
    return [f = std::move(f)](A... a) { f.Call([&](ScriptCall& c) { (PushArgument(c, a), ...); }); };
  }
};

template <class T>
T* SelfOf(ScriptCall& c) {
  return c.CheckObject<T>(1, BindingRegistry::ClassName(typeid(T)).c_str());
}

// Class.Get(gameObject or component) -> the object's component of class T,
// typed, or nil.
template <class T>
void GetComponentOf(ScriptCall& c) {
  Object* o = c.ObjectAt(1);
  GameObject* go = dynamic_cast<GameObject*>(o);
  if (auto* comp = dynamic_cast<Component*>(o)) go = comp->gameObject();
  if (!go) c.Fail(1, "GameObject or Component");
  c.PushObject(go->GetComponent<T>(), BindingRegistry::ClassName(typeid(T)));
}

// obj.field = fn (nil clears); reading it gives whether one is set.
template <class T, auto Member>
void SetCallback(ScriptCall& c) {
  T* self = SelfOf<T>(c);
  using F = std::remove_cvref_t<decltype(self->*Member)>;
  self->*Member = c.IsNil(2) ? F() : ScriptCallback<F>::From(c.Function(2, "callback"));
}
template <class T, auto Member>
void HasCallback(ScriptCall& c) {
  c.PushBoolean(static_cast<bool>(SelfOf<T>(c)->*Member));
}

}  // namespace vexora::detail
