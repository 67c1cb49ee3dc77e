/*
 * Converts between script arguments and engine values for the binding functions. Object arguments
 * go through OwnerOf, so a component stands for its GameObject; vectors and quaternions travel as
 * tables with named fields. Script functions become C++ callables that own their reference.
 */
#include "utils/detail/ScriptArgs.h"

#include <utility>

#include "vexora/core/GameObject.h"
#include "vexora/core/ScriptValue.h"
#include "vexora/core/Transform.h"

namespace vexora::detail {
namespace {

float FieldOf(const ScriptDatum& table, const char* name) {
  const ScriptDatum* d = table.Field(name);
  // A missing or non-numeric field reads as 0, so {x=1} is the vector (1, 0, 0) and an empty table
  // gives an all-zero quaternion, not the identity.
  if (!d || (d->type != ScriptType::Integer && d->type != ScriptType::Number)) return 0;
  return static_cast<float>(d->number);
}

ScriptDatum TableAt(ScriptCall& c, int index) {
  if (c.TypeOf(index) != ScriptType::Table) c.Fail(index, "table {x=, y=, z=}");
  return c.Datum(index);
}

ScriptDatum Table(std::initializer_list<std::pair<const char*, float>> fields) {
  ScriptDatum t;
  t.type = ScriptType::Table;
  for (const auto& [name, value] : fields) t.AddField(name, ScriptDatum::Number(value));
  return t;
}

}  // namespace

GameObject* OwnerOf(Object* object) {
  // dynamic_cast of null yields null, so a null object falls through to nullptr.
  if (auto* go = dynamic_cast<GameObject*>(object)) return go;
  if (auto* comp = dynamic_cast<Component*>(object)) return comp->gameObject();
  return nullptr;
}

GameObject& GameObjectAt(ScriptCall& c, int index) {
  GameObject* go = OwnerOf(c.ObjectAt(index));
  // Fail must not return, since the next line dereferences `go`.
  if (!go) c.Fail(index, "GameObject or component");
  return *go;
}

Transform& TransformAt(ScriptCall& c, int index) { return *GameObjectAt(c, index).transform(); }

Vector3 VectorAt(ScriptCall& c, int index) {
  const ScriptDatum t = TableAt(c, index);
  return {FieldOf(t, "x"), FieldOf(t, "y"), FieldOf(t, "z")};
}

Quaternion QuaternionAt(ScriptCall& c, int index) {
  const ScriptDatum t = TableAt(c, index);
  return {FieldOf(t, "x"), FieldOf(t, "y"), FieldOf(t, "z"), FieldOf(t, "w")};
}

ScriptDatum VectorDatum(const Vector2& v) { return Table({{"x", v.x}, {"y", v.y}}); }
ScriptDatum VectorDatum(const Vector3& v) { return Table({{"x", v.x}, {"y", v.y}, {"z", v.z}}); }
ScriptDatum QuaternionDatum(const Quaternion& q) { return Table({{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}}); }

void PushTween(ScriptCall& c, Tween tween) {
  // The script holds the tween through a shared_ptr to its own Tween object, made from the
  // by-value parameter.
  ScriptValueOf<std::shared_ptr<Tween>>::Push(c, std::make_shared<Tween>(tween));
}

std::function<void()> ActionAt(ScriptCall& c, int index, const char* where) {
  ScriptFunctionRef f = c.Function(index, where);
  // No function gives an empty std::function, which callers must test before invoking.
  if (!f) return {};
  return [f = std::move(f)] { f.Call(); };
}

bool Answer(const ScriptFunctionRef& f, const std::function<void(ScriptCall&)>& push) {
  const std::optional<ScriptDatum> answer = f.CallForResult(push);
  // Only a boolean false or an empty optional counts as no; other values, the number 0 included,
  // count as yes.
  return !(answer && answer->type == ScriptType::Boolean && !answer->boolean) && answer.has_value();
}

}  // namespace vexora::detail
