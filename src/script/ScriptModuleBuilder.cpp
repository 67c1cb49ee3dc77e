#include "vexora/script/ScriptModuleBuilder.h"

#include <string>

#include "script/detail/LuaSupport.h"

namespace vexora {
namespace {

using Kind = ScriptModuleInterface::MemberKind;

// Sets table[which][name] = function, `table` being on top of the stack.
void SetMember(lua_State* L, const char* which, std::string_view name, ScriptFunction function) {
  lua_getfield(L, -1, which);
  lua_pushlstring(L, name.data(), name.size());
  detail::PushFunction(L, function);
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

void ScriptModuleBuilder::ClassBuilder::Note(std::string_view name, Kind kind) {
  for (auto& c : module_->description_->classes) {
    if (c.name == name_) {
      c.members.push_back({std::string(name), kind});
      return;
    }
  }
}

ScriptModuleBuilder::ClassBuilder& ScriptModuleBuilder::ClassBuilder::Function(std::string_view name,
                                                                               ScriptFunction function) {
  Note(name, Kind::Function);
  if (lua_State* L = module_->state_) {
    std::string global = name_;
    lua_getglobal(L, global.c_str());
    lua_pushlstring(L, name.data(), name.size());
    detail::PushFunction(L, function);
    lua_rawset(L, -3);
    lua_pop(L, 1);
  }
  return *this;
}

ScriptModuleBuilder::ClassBuilder& ScriptModuleBuilder::ClassBuilder::Property(std::string_view name,
                                                                               ScriptFunction get,
                                                                               ScriptFunction set) {
  Note(name, Kind::Property);
  if (lua_State* L = module_->state_) {
    detail::PushStaticMeta(L, name_);
    SetMember(L, "__getters", name, get);
    if (set) SetMember(L, "__setters", name, set);
    lua_pop(L, 1);
  }
  return *this;
}

ScriptModuleBuilder::ClassBuilder& ScriptModuleBuilder::ClassBuilder::Method(std::string_view name,
                                                                             ScriptFunction function) {
  Note(name, Kind::Method);
  if (lua_State* L = module_->state_) {
    detail::PushClassMeta(L, name_);
    SetMember(L, "__methods", name, function);
    lua_pop(L, 1);
  }
  return *this;
}

ScriptModuleBuilder::ClassBuilder& ScriptModuleBuilder::ClassBuilder::Field(std::string_view name,
                                                                            ScriptFunction get,
                                                                            ScriptFunction set) {
  Note(name, Kind::Field);
  if (lua_State* L = module_->state_) {
    detail::PushClassMeta(L, name_);
    SetMember(L, "__getters", name, get);
    if (set) SetMember(L, "__setters", name, set);
    lua_pop(L, 1);
  }
  return *this;
}

}  // namespace vexora
