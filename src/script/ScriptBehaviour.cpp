/*
 * Ties one engine behaviour to one Lua table. The constructor builds the table from the script
 * type's field defaults, gives it a handle back to the C++ object and pins it in the registry
 * until the destructor. The engine's moments and CallFunction go through Invoke, which runs
 * CallMoment under PCall and reports whether the function ran, was undefined or failed. The three
 * tick moments use that outcome to decide whether the base class should stop ticking them.
 */
#include "vexora/script/ScriptBehaviour.h"

#include <string>
#include <utility>

#include "script/detail/LuaRuntime.h"
#include "script/detail/LuaSupport.h"
#include "vexora/core/Logger.h"

namespace vexora {
namespace {

// (self, name, arguments...): calls self[name](self, arguments...) and
// returns true, or returns false when self[name] is not a function. Run
// protected, so that a failing lookup (an __index of the definition) is
// caught like a failing call.
int CallMoment(lua_State* L) {
  const int n = lua_gettop(L);
  lua_pushvalue(L, 2);
  if (lua_gettable(L, 1) != LUA_TFUNCTION) {
    lua_pushboolean(L, 0);
    return 1;
  }
  // self plus the arguments from index 3 on make n - 1 values: OnApplicationFocus arrives with n =
  // 3 and calls with 2. Return values of the script function are dropped.
  lua_pushvalue(L, 1);
  for (int i = 3; i <= n; ++i) lua_pushvalue(L, i);
  lua_call(L, n - 1, 0);
  lua_pushboolean(L, 1);
  return 1;
}

int PushText(void* context, lua_State* L) {
  const auto& text = *static_cast<const std::string*>(context);
  lua_pushlstring(L, text.data(), text.size());
  return 1;
}

int PushBool(void* context, lua_State* L) {
  lua_pushboolean(L, *static_cast<const bool*>(context));
  return 1;
}

}  // namespace

// The runtime must already know the type, because its fields and metatable are read straight from
// the entry found.
ScriptBehaviour::ScriptBehaviour(std::shared_ptr<detail::LuaRuntime> runtime, std::string type)
    : runtime_(std::move(runtime)), type_(std::move(type)), self_(LUA_NOREF) {
  lua_State* L = runtime_->state();
  // Looks up type_, since the parameter was moved from in the initialiser list.
  const detail::LuaRuntime::ScriptType* script_type = runtime_->FindType(type_);
  detail::StackGuard guard(L);
  lua_createtable(L, 0, static_cast<int>(script_type->fields.size()) + 1);
  const int self = lua_gettop(L);
  for (const auto& field : script_type->fields) {
    if (field.kind == detail::LuaRuntime::FieldKind::Reference) continue;
    lua_pushlstring(L, field.name.data(), field.name.size());
    detail::PushJson(L, field.value);  // a fresh copy per instance, tables included
    lua_rawset(L, self);
  }
  detail::NewBox(L, "ScriptBehaviour").object = this;
  detail::SetSelfHandle(L, self);
  lua_rawgeti(L, LUA_REGISTRYINDEX, script_type->meta);
  lua_setmetatable(L, self);
  // luaL_ref pops what it stores, so it gets a copy. The reference keeps the table from being
  // collected while this object lives.
  lua_pushvalue(L, self);
  self_ = luaL_ref(L, LUA_REGISTRYINDEX);
}

ScriptBehaviour::~ScriptBehaviour() { luaL_unref(runtime_->state(), LUA_REGISTRYINDEX, self_); }

ScriptBehaviour::Outcome ScriptBehaviour::Invoke(std::string_view name, int (*push)(void*, lua_State*),
                                                 void* context) {
  lua_State* L = runtime_->state();
  detail::StackGuard guard(L);
  lua_pushcfunction(L, &CallMoment);
  lua_rawgeti(L, LUA_REGISTRYINDEX, self_);
  lua_pushlstring(L, name.data(), name.size());
  // The 2 counts self and the name; push returns how many arguments it added.
  const int nargs = 2 + (push ? push(context, L) : 0);
  if (auto error = detail::LuaRuntime::PCall(L, nargs, 1)) {
    Logger::Error(type_ + "." + std::string(name) + ": " + *error);
    return Outcome::Failed;
  }
  return lua_toboolean(L, -1) ? Outcome::Ran : Outcome::Undefined;
}

bool ScriptBehaviour::CallFunction(std::string_view name) { return Invoke(name) == Outcome::Ran; }

bool ScriptBehaviour::CallFunction(std::string_view name, const std::string& argument) {
  // The cast only fits the void* context; PushText reads the string as const.
  return Invoke(name, &PushText, const_cast<std::string*>(&argument)) == Outcome::Ran;
}

void ScriptBehaviour::Awake() { Invoke("Awake"); }
void ScriptBehaviour::OnEnable() { Invoke("OnEnable"); }
void ScriptBehaviour::Start() { Invoke("Start"); }
void ScriptBehaviour::OnDisable() { Invoke("OnDisable"); }
void ScriptBehaviour::OnDestroy() { Invoke("OnDestroy"); }
void ScriptBehaviour::OnBecameVisible() { Invoke("OnBecameVisible"); }
void ScriptBehaviour::OnBecameInvisible() { Invoke("OnBecameInvisible"); }
void ScriptBehaviour::OnApplicationQuit() { Invoke("OnApplicationQuit"); }

void ScriptBehaviour::OnApplicationFocus(bool focused) { Invoke("OnApplicationFocus", &PushBool, &focused); }

// The base versions take this instance off the engine's tick list.
void ScriptBehaviour::FixedUpdate() {
  // Only Undefined reaches the base. A function that raised an error counts as Failed, so the
  // instance stays on the list and is called again.
  if (Invoke("FixedUpdate") == Outcome::Undefined) Behaviour::FixedUpdate();
}
void ScriptBehaviour::Update() {
  if (Invoke("Update") == Outcome::Undefined) Behaviour::Update();
}
void ScriptBehaviour::LateUpdate() {
  if (Invoke("LateUpdate") == Outcome::Undefined) Behaviour::LateUpdate();
}

}  // namespace vexora
