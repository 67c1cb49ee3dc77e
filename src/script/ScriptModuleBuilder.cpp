/*
 * Turns a chain of declarations into a recorded interface and, when a Lua state is present, into
 * live Lua tables. Class opens an entry and returns a ClassBuilder, whose overloads funnel into
 * Install. Install first notes the member in the description, then places the function in the
 * class table or in a metatable according to its kind. Without a state it stops after the note.
 */
#include "vexora/script/ScriptModuleBuilder.h"

#include <string>

#include "script/detail/LuaScriptCall.h"
#include "script/detail/LuaSupport.h"

namespace vexora {
namespace {

using Kind = ScriptModuleInterface::MemberKind;

// PushLua and PushCore undo the void* erasure, so each must be paired with a pointer to exactly
// the type it casts to.
void PushLua(lua_State* L, const void* f) { detail::PushFunction(L, *static_cast<const ScriptFunction*>(f)); }
void PushCore(lua_State* L, const void* f) { detail::PushBinding(L, *static_cast<const ScriptBinding*>(f)); }

// Sets table[which][name] = the pushed function, `table` being on top.
void SetMember(lua_State* L, const char* which, std::string_view name, void (*push)(lua_State*, const void*),
               const void* f) {
  // The subtable must already exist in the metatable. With name and function pushed above it, it
  // sits at -3 for the rawset, and the final pop leaves `table` on top again.
  lua_getfield(L, -1, which);
  lua_pushlstring(L, name.data(), name.size());
  push(L, f);
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

}  // namespace

ScriptModuleBuilder::ClassBuilder ScriptModuleBuilder::Class(std::string_view name) {
  description_->classes.push_back(ScriptModuleInterface::Class{std::string(name), {}});
  if (state_) {
    // The class table exists even when it has only instance members.
    detail::PushStaticMeta(state_, name);
    lua_pop(state_, 1);
  }
  return ClassBuilder(*this, std::string(name));
}

// Searches by name instead of holding a reference, because a later Class call can reallocate the
// vector. If Class("A") was called twice, new members land in the first "A" entry and the second
// stays empty until Normalise merges them.
void ScriptModuleBuilder::ClassBuilder::Note(std::string_view name, Kind kind) {
  for (auto& c : module_->description_->classes) {
    if (c.name == name_) {
      c.members.push_back({std::string(name), kind});
      return;
    }
  }
}

// call and set point at the by-value parameters of the calling overload, so they are valid only
// until Install returns.
void ScriptModuleBuilder::ClassBuilder::Install(std::string_view name, Kind kind, Pusher push, const void* call,
                                                const void* set) {
  Note(name, kind);
  lua_State* L = module_->state_;
  if (!L) return;
  switch (kind) {
    case Kind::Function: {
      std::string global = name_;
      // Class has to run first with the same state, as it makes the class table that this global
      // lookup expects.
      lua_getglobal(L, global.c_str());
      lua_pushlstring(L, name.data(), name.size());
      push(L, call);
      lua_rawset(L, -3);
      lua_pop(L, 1);
      return;
    }
    case Kind::Property:
    case Kind::Field:
    case Kind::Method:
      // A property belongs to the class itself and goes into the static metatable; fields and
      // methods belong to instances and go into the class metatable.
      if (kind == Kind::Property)
        detail::PushStaticMeta(L, name_);
      else
        detail::PushClassMeta(L, name_);
      SetMember(L, kind == Kind::Method ? "__methods" : "__getters", name, push, call);
      if (set) SetMember(L, "__setters", name, push, set);
      lua_pop(L, 1);
      return;
  }
}

ScriptModuleBuilder::ClassBuilder& ScriptModuleBuilder::ClassBuilder::Function(std::string_view name,
                                                                               ScriptFunction function) {
  Install(name, Kind::Function, &PushLua, &function, nullptr);
  return *this;
}
ScriptModuleBuilder::ClassBuilder& ScriptModuleBuilder::ClassBuilder::Property(std::string_view name,
                                                                               ScriptFunction get,
                                                                               ScriptFunction set) {
  // An empty setter is passed as null, so no __setters entry is made for that name. The other
  // overloads with a setter do the same.
  Install(name, Kind::Property, &PushLua, &get, set ? &set : nullptr);
  return *this;
}
ScriptModuleBuilder::ClassBuilder& ScriptModuleBuilder::ClassBuilder::Method(std::string_view name,
                                                                             ScriptFunction function) {
  Install(name, Kind::Method, &PushLua, &function, nullptr);
  return *this;
}
ScriptModuleBuilder::ClassBuilder& ScriptModuleBuilder::ClassBuilder::Field(std::string_view name,
                                                                            ScriptFunction get,
                                                                            ScriptFunction set) {
  Install(name, Kind::Field, &PushLua, &get, set ? &set : nullptr);
  return *this;
}
ScriptModuleBuilder::ClassBuilder& ScriptModuleBuilder::ClassBuilder::Function(std::string_view name,
                                                                               ScriptBinding function) {
  Install(name, Kind::Function, &PushCore, &function, nullptr);
  return *this;
}
ScriptModuleBuilder::ClassBuilder& ScriptModuleBuilder::ClassBuilder::Property(std::string_view name,
                                                                               ScriptBinding get, ScriptBinding set) {
  Install(name, Kind::Property, &PushCore, &get, set ? &set : nullptr);
  return *this;
}
ScriptModuleBuilder::ClassBuilder& ScriptModuleBuilder::ClassBuilder::Method(std::string_view name,
                                                                             ScriptBinding function) {
  Install(name, Kind::Method, &PushCore, &function, nullptr);
  return *this;
}
ScriptModuleBuilder::ClassBuilder& ScriptModuleBuilder::ClassBuilder::Field(std::string_view name,
                                                                            ScriptBinding get, ScriptBinding set) {
  Install(name, Kind::Field, &PushCore, &get, set ? &set : nullptr);
  return *this;
}

}  // namespace vexora
