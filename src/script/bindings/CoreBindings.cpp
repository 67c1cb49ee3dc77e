// Module "core": scene objects, their transforms and components, and time.
//
//   GameObject.Find(path), GameObject.Create(name [, parent transform]),
//   GameObject.Destroy(object or component), GameObject.FindWithTag(tag)
//   go.name, go.tag, go.layer (read and write), go.activeSelf,
//   go.activeInHierarchy, go.transform; go:SetActive(b),
//   go:AddComponent(type), go:GetComponent(type), go:CompareTag(tag)
//   t.name, t.position, t.localPosition, t.localScale (read and write;
//   vectors are tables {x=, y=, z=}), t.gameObject, t.parent, t.childCount;
//   t:Find(path), t:GetChild(index from 0), t:SetParent(parent [, keep world])
//   c.gameObject, c.transform, c.name, c.type, c.enabled (Behaviours);
//   c:GetComponent(type)
//   Time.deltaTime, unscaledDeltaTime, time, unscaledTime,
//   realtimeSinceStartup, timeSinceLevelLoad, fixedDeltaTime, frameCount,
//   timeScale (read and write)
// Working on a destroyed object is a script error; components and types are
// named as the ComponentRegistry names them.

#include <string>

#include "script/detail/BuiltinBindings.h"
#include "script/detail/LuaSupport.h"
#include "vexora/core/Behaviour.h"
#include "vexora/core/ComponentRegistry.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Time.h"
#include "vexora/core/Transform.h"
#include "vexora/script/ScriptStack.h"

namespace vexora::detail {
namespace {

// Exposes scene objects, transforms, components and time to Lua as plain C functions that read
// arguments from the Lua stack, push their results and return how many they pushed. Functions that
// work on an instance first turn stack index 1 into a typed C++ object through one of three
// checking helpers, then read their own arguments from index 2 on. Functions without an instance,
// including the time properties, call RequireEngine before anything else and read from index 1.
// The registration function at the end ties each C function to the name and the kind of access
// scripts see, so an index used in a function must fit the way it is registered.
GameObject& Go(lua_State* L) { return *ScriptStack::CheckObject<GameObject>(L, 1, "GameObject"); }
Transform& Tr(lua_State* L) { return *ScriptStack::CheckObject<Transform>(L, 1, "Transform"); }
Component& Comp(lua_State* L) { return *ScriptStack::CheckObject<Component>(L, 1, "Component"); }

// Builds a new table on each call, so a script that writes t.position.x = 5 changes only that
// copy; to move the transform it must assign the whole table back. Each lua_setfield pops the
// number above the table, which leaves the table alone on top as the result.
void PushVector(lua_State* L, const Vector3& v) {
  lua_createtable(L, 0, 3);
  lua_pushnumber(L, v.x);
  lua_setfield(L, -2, "x");
  lua_pushnumber(L, v.y);
  lua_setfield(L, -2, "y");
  lua_pushnumber(L, v.z);
  lua_setfield(L, -2, "z");
}

// Reads x, y and z by name, and a component left out counts as 0 rather than keeping its present
// value: {x=1, z=3} becomes (1, 0, 3), and assigning {y=5} to a position also sets x and z to 0.
Vector3 CheckVector(lua_State* L, int idx) {
  luaL_checktype(L, idx, LUA_TTABLE);
  float c[3] = {0, 0, 0};
  const char* names[3] = {"x", "y", "z"};
  for (int i = 0; i < 3; ++i) {
    lua_getfield(L, idx, names[i]);
    if (!lua_isnil(L, -1)) {
      // lua_isnumber also accepts a string that converts to a number, so x="2.5" is read as 2.5,
      // while a boolean or a table raises the error.
      if (!lua_isnumber(L, -1)) luaL_argerror(L, idx, "a vector's x, y and z must be numbers");
      c[i] = static_cast<float>(lua_tonumber(L, -1));
    }
    // Takes off the field just read, nil or not, so the stack is level again before the next name.
    lua_pop(L, 1);
  }
  return Vector3(c[0], c[1], c[2]);
}

// Passes the length explicitly, so a text with a zero byte inside reaches Lua whole.
void PushText(lua_State* L, const std::string& text) { lua_pushlstring(L, text.data(), text.size()); }

// --- GameObject ---------------------------------------------------------------

int GoFind(lua_State* L) {
  RequireEngine(L);
  ScriptStack::PushObject(L, GameObject::Find(luaL_checkstring(L, 1)));
  return 1;
}

int GoCreate(lua_State* L) {
  RequireEngine(L);
  // The default name stands in for an absent name and for nil alike, so Create(nil, parent) gives
  // a parent without choosing a name.
  std::string name = luaL_optstring(L, 1, "New Game Object");
  if (lua_isnoneornil(L, 2)) {
    ScriptStack::PushObject(L, GameObject::Create(std::move(name)));
  } else {
    // The parent is checked before Create runs, so a wrong second argument raises its error
    // without leaving a new object in the scene.
    Transform* parent = ScriptStack::CheckObject<Transform>(L, 2, "Transform");
    ScriptStack::PushObject(L, GameObject::Create(std::move(name), parent));
  }
  return 1;
}

int GoDestroy(lua_State* L) {
  RequireEngine(L);
  // Uses ToObject instead of a typed check because the argument may be a game object or a
  // component.
  Object::Destroy(ScriptStack::ToObject(L, 1));
  return 0;
}

int GoFindWithTag(lua_State* L) {
  RequireEngine(L);
  ScriptStack::PushObject(L, GameObject::FindWithTag(luaL_checkstring(L, 1)));
  return 1;
}

int GoName(lua_State* L) {
  PushText(L, Go(L).name());
  return 1;
}
int GoSetName(lua_State* L) {
  Go(L).SetName(luaL_checkstring(L, 2));
  return 0;
}
int GoTag(lua_State* L) {
  PushText(L, Go(L).tag());
  return 1;
}
int GoSetTag(lua_State* L) {
  Go(L).SetTag(luaL_checkstring(L, 2));
  return 0;
}
int GoLayer(lua_State* L) {
  lua_pushinteger(L, Go(L).layer());
  return 1;
}
int GoSetLayer(lua_State* L) {
  GameObject& go = Go(L);
  lua_Integer layer = luaL_checkinteger(L, 2);
  // The range is tested on the full lua_Integer before the cast to int. Narrowing first could turn
  // a huge value into a valid layer: 4294967296 would typically become 0. Here 31 passes, and 32
  // or -1 raises an error.
  luaL_argcheck(L, layer >= 0 && layer <= 31, 2, "a layer is 0 to 31");
  go.SetLayer(static_cast<int>(layer));
  return 0;
}
int GoActiveSelf(lua_State* L) {
  lua_pushboolean(L, Go(L).activeSelf());
  return 1;
}
int GoActiveInHierarchy(lua_State* L) {
  lua_pushboolean(L, Go(L).activeInHierarchy());
  return 1;
}
int GoTransform(lua_State* L) {
  ScriptStack::PushObject(L, Go(L).transform());
  return 1;
}
int GoSetActive(lua_State* L) {
  GameObject& go = Go(L);
  // Insists on a real boolean. In Lua the number 0 is true, so without this check go:SetActive(0)
  // would activate the object.
  luaL_checktype(L, 2, LUA_TBOOLEAN);
  go.SetActive(lua_toboolean(L, 2));
  return 0;
}
int GoAddComponent(lua_State* L) {
  GameObject& go = Go(L);
  ScriptStack::PushObject(L, go.AddComponent(std::string_view(luaL_checkstring(L, 2))));
  return 1;
}
int GoGetComponent(lua_State* L) {
  GameObject& go = Go(L);
  PushComponentNamed(L, go, luaL_checkstring(L, 2));
  return 1;
}
int GoCompareTag(lua_State* L) {
  GameObject& go = Go(L);
  lua_pushboolean(L, go.CompareTag(luaL_checkstring(L, 2)));
  return 1;
}

// --- Transform ----------------------------------------------------------------

int TrName(lua_State* L) {
  PushText(L, Tr(L).gameObject()->name());
  return 1;
}
int TrSetName(lua_State* L) {
  Tr(L).gameObject()->SetName(luaL_checkstring(L, 2));
  return 0;
}
int TrPosition(lua_State* L) {
  PushVector(L, Tr(L).position());
  return 1;
}
int TrSetPosition(lua_State* L) {
  Transform& t = Tr(L);
  t.SetPosition(CheckVector(L, 2));
  return 0;
}
int TrLocalPosition(lua_State* L) {
  PushVector(L, Tr(L).localPosition());
  return 1;
}
int TrSetLocalPosition(lua_State* L) {
  Transform& t = Tr(L);
  t.SetLocalPosition(CheckVector(L, 2));
  return 0;
}
int TrLocalScale(lua_State* L) {
  PushVector(L, Tr(L).localScale());
  return 1;
}
int TrSetLocalScale(lua_State* L) {
  Transform& t = Tr(L);
  t.SetLocalScale(CheckVector(L, 2));
  return 0;
}
int TrGameObject(lua_State* L) {
  ScriptStack::PushObject(L, Tr(L).gameObject());
  return 1;
}
int TrParent(lua_State* L) {
  ScriptStack::PushObject(L, Tr(L).parent());
  return 1;
}
int TrChildCount(lua_State* L) {
  lua_pushinteger(L, Tr(L).childCount());
  return 1;
}
int TrFind(lua_State* L) {
  Transform& t = Tr(L);
  ScriptStack::PushObject(L, t.Find(luaL_checkstring(L, 2)));
  return 1;
}
int TrGetChild(lua_State* L) {
  Transform& t = Tr(L);
  lua_Integer index = luaL_checkinteger(L, 2);
  // The index counts from 0, unlike Lua sequences, and is compared before it is narrowed to int.
  // With 3 children, 0 to 2 reach GetChild, while -1 and 3 push a null object instead of raising
  // an error.
  ScriptStack::PushObject(L, index < 0 || index >= t.childCount() ? nullptr : t.GetChild(static_cast<int>(index)));
  return 1;
}
int TrSetParent(lua_State* L) {
  Transform& t = Tr(L);
  // An absent or nil parent is passed on as null; anything else must be a Transform.
  Transform* parent = lua_isnoneornil(L, 2) ? nullptr : ScriptStack::CheckObject<Transform>(L, 2, "Transform");
  // lua_toboolean reads an absent argument as false, so absence is tested first to make true the
  // default. t:SetParent(p) passes true, and only an explicit false passes false.
  const bool stays = lua_isnoneornil(L, 3) ? true : lua_toboolean(L, 3) != 0;
  t.SetParent(parent, stays);
  return 0;
}

// --- Component ----------------------------------------------------------------

int CoGameObject(lua_State* L) {
  ScriptStack::PushObject(L, Comp(L).gameObject());
  return 1;
}
int CoTransform(lua_State* L) {
  ScriptStack::PushObject(L, Comp(L).transform());
  return 1;
}
int CoName(lua_State* L) {
  Component& c = Comp(L);
  // The game object's name comes first; the component's own name is used only when it has no game
  // object.
  PushText(L, c.gameObject() ? c.gameObject()->name() : c.name());
  return 1;
}
int CoType(lua_State* L) {
  PushText(L, TypeNameOf(Comp(L)));
  return 1;
}
int CoEnabled(lua_State* L) {
  auto* b = dynamic_cast<Behaviour*>(&Comp(L));
  // A component that is not a Behaviour has no flag to read and reports true. Only writing to it
  // is an error, as the setter below shows.
  lua_pushboolean(L, !b || b->enabled());
  return 1;
}
int CoSetEnabled(lua_State* L) {
  auto* b = dynamic_cast<Behaviour*>(&Comp(L));
  if (!b) return luaL_error(L, "this component has no enabled flag");
  // Follows Lua truth here, unlike SetActive: nil and false disable, and any other value, 0
  // included, enables.
  b->SetEnabled(lua_toboolean(L, 2));
  return 0;
}
int CoGetComponent(lua_State* L) {
  Component& c = Comp(L);
  PushComponentNamed(L, *c.gameObject(), luaL_checkstring(L, 2));
  return 1;
}

// --- Time -----------------------------------------------------------------------

template <float (*get)()>
int TimeValue(lua_State* L) {
  RequireEngine(L);
  lua_pushnumber(L, get());
  return 1;
}
// Kept apart from TimeValue because the count is pushed as a Lua integer, not as a floating
// number.
int TimeFrameCount(lua_State* L) {
  RequireEngine(L);
  lua_pushinteger(L, static_cast<lua_Integer>(Time::frameCount()));
  return 1;
}
int TimeSetScale(lua_State* L) {
  RequireEngine(L);
  // The new value is at index 1 because a property has no instance before it; the setters of
  // instance fields find theirs at index 2.
  Time::SetTimeScale(static_cast<float>(luaL_checknumber(L, 1)));
  return 0;
}

}  // namespace

void DeclareCoreBindings(ScriptModuleBuilder& module) {
  // Function entries are called on the class and Method entries on an instance with a colon. A
  // Field given one function has a getter and no setter.
  module.Class("GameObject")
      .Function("Find", &GoFind)
      .Function("Create", &GoCreate)
      .Function("Destroy", &GoDestroy)
      .Function("FindWithTag", &GoFindWithTag)
      .Field("name", &GoName, &GoSetName)
      .Field("tag", &GoTag, &GoSetTag)
      .Field("layer", &GoLayer, &GoSetLayer)
      .Field("activeSelf", &GoActiveSelf)
      .Field("activeInHierarchy", &GoActiveInHierarchy)
      .Field("transform", &GoTransform)
      .Method("SetActive", &GoSetActive)
      .Method("AddComponent", &GoAddComponent)
      .Method("GetComponent", &GoGetComponent)
      .Method("CompareTag", &GoCompareTag);
  module.Class("Transform")
      .Field("name", &TrName, &TrSetName)
      .Field("position", &TrPosition, &TrSetPosition)
      .Field("localPosition", &TrLocalPosition, &TrSetLocalPosition)
      .Field("localScale", &TrLocalScale, &TrSetLocalScale)
      .Field("gameObject", &TrGameObject)
      .Field("parent", &TrParent)
      .Field("childCount", &TrChildCount)
      .Method("Find", &TrFind)
      .Method("GetChild", &TrGetChild)
      .Method("SetParent", &TrSetParent);
  module.Class("Component")
      .Field("gameObject", &CoGameObject)
      .Field("transform", &CoTransform)
      .Field("name", &CoName)
      .Field("type", &CoType)
      .Field("enabled", &CoEnabled, &CoSetEnabled)
      .Method("GetComponent", &CoGetComponent);
  module.Class("Time")
      .Property("deltaTime", &TimeValue<&Time::deltaTime>)
      .Property("unscaledDeltaTime", &TimeValue<&Time::unscaledDeltaTime>)
      .Property("time", &TimeValue<&Time::time>)
      .Property("unscaledTime", &TimeValue<&Time::unscaledTime>)
      .Property("realtimeSinceStartup", &TimeValue<&Time::realtimeSinceStartup>)
      .Property("timeSinceLevelLoad", &TimeValue<&Time::timeSinceLevelLoad>)
      .Property("fixedDeltaTime", &TimeValue<&Time::fixedDeltaTime>)
      .Property("frameCount", &TimeFrameCount)
      .Property("timeScale", &TimeValue<&Time::timeScale>, &TimeSetScale);
}

}  // namespace vexora::detail
