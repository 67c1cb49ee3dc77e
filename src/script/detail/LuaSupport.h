#pragma once
// The pieces every part of the host shares: guarded C functions, object
// handles and the class tables that give them members.
//
// Registry layout of a host's state:
//   "vexora.objects"          weak-valued table: instance id -> handle
//   "vexora.class:<Name>"     the metatable of handles of class <Name>:
//                             __methods, __getters, __setters tables,
//                             __vexora = true marks it as ours
//   "vexora.selves"           weak-keyed table: a script component's table ->
//                             the handle of its ScriptBehaviour (kept out of
//                             the table itself, so pairs(self) shows fields only)

#include <lua.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "vexora/core/Ref.h"
#include "vexora/script/ScriptModuleBuilder.h"

namespace vexora {
class Component;
class GameObject;
}  // namespace vexora

namespace vexora::detail {

inline constexpr const char* kSelvesKey = "vexora.selves";

// What a handle holds: an engine object (by Ref) or a shared native object.
struct Box {
  Ref<Object> object;
  std::shared_ptr<void> shared;
  std::type_index type = typeid(void);
};

// Pushes `function` wrapped so that a std::exception it throws becomes a
// Lua error with its message. Every C function the host gives the scripts
// goes through this.
void PushFunction(lua_State* L, ScriptFunction function);
// Raises `message` as a script error with the caller's position, as a
// caught std::exception becomes one.
int RaiseWithWhere(lua_State* L, std::string_view message);

// Pushes the metatable of handles of class `name`, creating it on first use.
void PushClassMeta(lua_State* L, std::string_view name);
// Pushes the metatable of the global class table `name` (for its
// properties), creating the table and the metatable on first use.
void PushStaticMeta(lua_State* L, std::string_view name);

// Pushes mt[which][key], the key being at stack index 2 (as in __index and
// __newindex); returns its type. nil when `which` is not a table.
int MetaMember(lua_State* L, int mt, const char* which);

// A new handle of class `name` (not cached).
Box& NewBox(lua_State* L, std::string_view name);
// The handle at `idx`, or nullptr when the value is not one of ours.
Box* ToBox(lua_State* L, int idx);

// Pushes the ScriptBehaviour handle of the script component table at
// `idx`, or nil for any other table; returns whether it found one.
bool PushSelfHandle(lua_State* L, int idx);
// Records the handle on top of the stack (popped) as the one of the
// script component table at `idx`.
void SetSelfHandle(lua_State* L, int idx);

// "<name> (<Class>)" style text of a value for messages.
std::string Describe(lua_State* L, int idx);

// The engine must be running for scene objects and time; a script error
// otherwise (the static facades assert).
void RequireEngine(lua_State* L);

// The name scripts use for a component's type: its registered name, and
// "Transform" for the plain transform.
std::string TypeNameOf(const Component& component);

// Pushes the first component of `go` whose registered type name is `type`
// (a script component as its table), or nil.
void PushComponentNamed(lua_State* L, const GameObject& go, std::string_view type);

}  // namespace vexora::detail
