// Module "script": declaring component types, their common members and
// the waits of script routines.
//
//   vexora.component(name, definition) -> definition
//   vexora.Ref(kind)                   a reference field's default
//   vexora.WaitForSeconds(s), vexora.WaitForSecondsRealtime(s),
//   vexora.WaitUntil(f), vexora.WaitWhile(f)   values a routine yields
//   self.gameObject, self.transform, self.name, self.enabled
//   self:StartCoroutine(f, ...) -> id, self:StopCoroutine(id),
//   self:StopAllCoroutines(), self:GetComponent(name)

#include <string>

#include "script/detail/BuiltinBindings.h"
#include "script/detail/LuaRoutine.h"
#include "script/detail/LuaRuntime.h"
#include "script/detail/LuaSupport.h"
#include "vexora/core/GameObject.h"
#include "vexora/script/ScriptBehaviour.h"
#include "vexora/script/ScriptStack.h"

namespace vexora::detail {
namespace {

// Gives Lua scripts the means to declare component types, to describe references and waits as
// marked tables, and to reach the component they run in. References and waits do no work here:
// each is a small table whose metatable tells the runtime what it is. Members of a running
// component start from the object at stack index 1, with a lenient lookup for reading fields and a
// raising one for setters and methods. Coroutines are Lua threads anchored in the registry and
// handed to the component's own coroutine scheduler, and scripts hold them by integer id.
int DeclareComponent(lua_State* L) {
  std::string name = luaL_checkstring(L, 1);
  // Fixes the stack at two slots: extra arguments go, and a missing definition becomes nil, so the
  // test below covers both cases.
  lua_settop(L, 2);
  if (lua_isnil(L, 2)) {
    lua_newtable(L);
    // Moves the new table into slot 2, where DeclareType and the return expect it.
    // vexora.component("A") therefore returns a fresh table that the script can still fill.
    lua_replace(L, 2);
  }
  luaL_checktype(L, 2, LUA_TTABLE);
  LuaRuntime::From(L).DeclareType(L, name, 2);
  // Drops whatever lies above the definition, so that the definition itself is the returned value.
  lua_settop(L, 2);
  return 1;
}

int Reference(lua_State* L) {
  const char* kind = luaL_checkstring(L, 1);
  if (!*kind) luaL_argerror(L, 1, "a type name is needed");
  lua_createtable(L, 0, 1);
  lua_pushstring(L, kind);
  lua_setfield(L, -2, "type");
  luaL_setmetatable(L, LuaRuntime::kRefKey);
  return 1;
}

// Packs the value at index 1 with its kind, so WaitForSeconds(2) yields {kind = Seconds, value =
// 2}. It checks nothing itself; each caller must validate index 1 first.
int Wait(lua_State* L, LuaRuntime::Step::Kind kind) {
  lua_createtable(L, 0, 2);
  lua_pushinteger(L, kind);
  lua_setfield(L, -2, "kind");
  lua_pushvalue(L, 1);
  lua_setfield(L, -2, "value");
  luaL_setmetatable(L, LuaRuntime::kWaitKey);
  return 1;
}

int WaitSeconds(lua_State* L) {
  luaL_checknumber(L, 1);
  return Wait(L, LuaRuntime::Step::Seconds);
}
int WaitRealtime(lua_State* L) {
  luaL_checknumber(L, 1);
  return Wait(L, LuaRuntime::Step::Realtime);
}
// The function is only stored in the wait table, not called here.
int WaitUntilTrue(lua_State* L) {
  luaL_checktype(L, 1, LUA_TFUNCTION);
  return Wait(L, LuaRuntime::Step::Until);
}
int WaitWhileTrue(lua_State* L) {
  luaL_checktype(L, 1, LUA_TFUNCTION);
  return Wait(L, LuaRuntime::Step::While);
}

// Gives null when index 1 is not a script component, which lets the getters answer with a null
// object, nil or false instead of raising an error. CheckSelf is for calls that cannot go on
// without one.
ScriptBehaviour* Self(lua_State* L) { return dynamic_cast<ScriptBehaviour*>(ScriptStack::ToObject(L, 1)); }
ScriptBehaviour& CheckSelf(lua_State* L) { return *ScriptStack::CheckObject<ScriptBehaviour>(L, 1, "script component"); }

int GetGameObject(lua_State* L) {
  ScriptBehaviour* self = Self(L);
  ScriptStack::PushObject(L, self ? self->gameObject() : nullptr);
  return 1;
}

int GetTransform(lua_State* L) {
  ScriptBehaviour* self = Self(L);
  ScriptStack::PushObject(L, self ? self->transform() : nullptr);
  return 1;
}

int GetName(lua_State* L) {
  ScriptBehaviour* self = Self(L);
  if (!self || !self->gameObject()) {
    lua_pushnil(L);
    return 1;
  }
  lua_pushstring(L, self->gameObject()->name().c_str());
  return 1;
}

int SetName(lua_State* L) {
  CheckSelf(L).gameObject()->SetName(luaL_checkstring(L, 2));
  return 0;
}

int GetEnabled(lua_State* L) {
  ScriptBehaviour* self = Self(L);
  lua_pushboolean(L, self && self->enabled());
  return 1;
}

int SetEnabled(lua_State* L) {
  CheckSelf(L).SetEnabled(lua_toboolean(L, 2));
  return 0;
}

int StartRoutine(lua_State* L) {
  ScriptBehaviour& self = CheckSelf(L);
  luaL_checktype(L, 2, LUA_TFUNCTION);
  // Taken before the thread is pushed, so it counts only the script's arguments.
  const int top = lua_gettop(L);
  lua_State* thread = lua_newthread(L);
  // luaL_ref pops the thread and keeps it in the registry; without that reference the garbage
  // collector could free it while the routine is waiting.
  const int anchor = luaL_ref(L, LUA_REGISTRYINDEX);
  for (int i = 2; i <= top; ++i) lua_pushvalue(L, i);
  // Moves the function and its arguments to the new thread. For self:StartCoroutine(f, 10, 20),
  // top is 4, so 3 values move and the driver is told of top - 2 = 2 arguments.
  lua_xmove(L, thread, top - 1);
  LuaRuntime& runtime = LuaRuntime::From(L);
  Coroutine id = self.StartCoroutine(
      DriveLuaThread(runtime.shared_from_this(), anchor, top - 2, self.scriptType() + " routine"));
  // A routine that was not started gives nil, which StopCoroutine accepts and ignores.
  if (!id) {
    lua_pushnil(L);
    return 1;
  }
  lua_pushinteger(L, static_cast<lua_Integer>(id.id()));
  return 1;
}

int StopRoutine(lua_State* L) {
  ScriptBehaviour& self = CheckSelf(L);
  // Casts back to the unsigned id that StartRoutine handed out. Anything but an integer is passed
  // over without an error.
  if (lua_isinteger(L, 2)) self.StopCoroutine(Coroutine(static_cast<std::uint64_t>(lua_tointeger(L, 2))));
  return 0;
}

int StopAllRoutines(lua_State* L) {
  CheckSelf(L).StopAllCoroutines();
  return 0;
}

int GetComponentNamed(lua_State* L) {
  ScriptBehaviour& self = CheckSelf(L);
  PushComponentNamed(L, *self.gameObject(), luaL_checkstring(L, 2));
  return 1;
}

}  // namespace

void DeclareScriptBindings(ScriptModuleBuilder& module) {
  module.Class("vexora")
      .Function("component", &DeclareComponent)
      .Function("Ref", &Reference)
      .Function("WaitForSeconds", &WaitSeconds)
      .Function("WaitForSecondsRealtime", &WaitRealtime)
      .Function("WaitUntil", &WaitUntilTrue)
      .Function("WaitWhile", &WaitWhileTrue);
  module.Class("ScriptBehaviour")
      .Field("gameObject", &GetGameObject)
      .Field("transform", &GetTransform)
      .Field("name", &GetName, &SetName)
      .Field("enabled", &GetEnabled, &SetEnabled)
      .Method("StartCoroutine", &StartRoutine)
      .Method("StopCoroutine", &StopRoutine)
      .Method("StopAllCoroutines", &StopAllRoutines)
      .Method("GetComponent", &GetComponentNamed);
}

}  // namespace vexora::detail
