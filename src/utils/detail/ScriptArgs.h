#pragma once
// What the UtilsExtend theme bindings share: objects given as a scene
// object or any of its components, vectors and rotations as tables
// {x=, y=, z=[, w=]} (as Transform.position gives them), tween handles and
// script callbacks.

#include <functional>
#include <memory>
#include <type_traits>

#include "vexora/core/BindingModule.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Quaternion.h"
#include "vexora/core/ScriptCall.h"
#include "vexora/core/ScriptDatum.h"
#include "vexora/core/ScriptFunctionRef.h"
#include "vexora/core/Vector2.h"
#include "vexora/core/Vector3.h"
#include "vexora/tween/Tween.h"

namespace vexora::detail {

GameObject& GameObjectAt(ScriptCall& c, int index);
Transform& TransformAt(ScriptCall& c, int index);
// The scene object named by `index`, or nullptr (no script error).
GameObject* OwnerOf(Object* object);
// The engine object at `index` as a T; for a component type, a scene object
// (or another of its components) gives its T. A script error naming
// `expected` otherwise.
template <class T>
T& TypedAt(ScriptCall& c, int index, const char* expected) {
  Object* o = c.ObjectAt(index);
  T* t = dynamic_cast<T*>(o);
  if constexpr (std::is_base_of_v<Component, T>) {
    if (GameObject* go = t ? nullptr : OwnerOf(o)) t = go->GetComponent<T>();
  }
  if (!t) c.Fail(index, expected);
  return *t;
}

// A table's x, y, z (and w) fields; missing ones are 0. A script error for
// anything but a table.
Vector3 VectorAt(ScriptCall& c, int index);
Quaternion QuaternionAt(ScriptCall& c, int index);
ScriptDatum VectorDatum(const Vector2& v);
ScriptDatum VectorDatum(const Vector3& v);
ScriptDatum QuaternionDatum(const Quaternion& q);

void PushTween(ScriptCall& c, Tween tween);
// A script function as a callback (empty for nil).
std::function<void()> ActionAt(ScriptCall& c, int index, const char* where);
// A script predicate: false only when the function returned false (or
// failed); nil and anything else go on, so a function returning nothing
// visits everything.
bool Answer(const ScriptFunctionRef& f, const std::function<void(ScriptCall&)>& push);

// The themes of the "utils" module, declared by the hub in UtilsBindings.cpp.
void DeclareUtilsGeometryBindings(BindingModule& module);
void DeclareUtilsEventBindings(BindingModule& module);
void DeclareUtilsSceneTreeBindings(BindingModule& module);
void DeclareUtilsUiTweenBindings(BindingModule& module);
void DeclareUtilsSequenceBindings(BindingModule& module);
void DeclareUtilsSkeletonBindings(BindingModule& module);

}  // namespace vexora::detail
