#pragma once
// Declares the classes and members of one binding module (see
// ScriptBindings). The same declaration installs the members into a Lua
// state and describes the module for metadata images.
//
// Members and how the scripts reach them:
//   Function(name, f)        Class.name(...)           f gets the call's arguments
//   Property(name, get, set) Class.name, Class.name=v  get(), set(v)
//   Method(name, f)          object:name(...)          f gets the object first
//   Field(name, get, set)    object.name, object.name=v  get(object), set(object, v)
// A property or field without a setter is read-only: writing it is a script
// error. Objects get their class's members when pushed with that class name
// (ScriptStack::PushObject / PushShared). A class declared by two modules
// (UtilsExtend) is one table with the members of both.
//
// A std::exception thrown by a bound function becomes a script error with
// its message (the script sees it like any error). Bound functions must let
// no other C++ exception escape.

#include <cstdint>
#include <string>
#include <string_view>

#include "vexora/core/ScriptCall.h"
#include "vexora/script/ScriptModuleInterface.h"

struct lua_State;

namespace vexora {

using ScriptFunction = int (*)(lua_State*);

class ScriptModuleBuilder {
 public:
  class ClassBuilder {
   public:
    ClassBuilder& Function(std::string_view name, ScriptFunction function);
    ClassBuilder& Property(std::string_view name, ScriptFunction get, ScriptFunction set = nullptr);
    ClassBuilder& Method(std::string_view name, ScriptFunction function);
    ClassBuilder& Field(std::string_view name, ScriptFunction get, ScriptFunction set = nullptr);
    // The same for a module declared through BindingModule (no Lua in it).
    ClassBuilder& Function(std::string_view name, ScriptBinding function);
    ClassBuilder& Property(std::string_view name, ScriptBinding get, ScriptBinding set);
    ClassBuilder& Method(std::string_view name, ScriptBinding function);
    ClassBuilder& Field(std::string_view name, ScriptBinding get, ScriptBinding set);

   private:
    friend class ScriptModuleBuilder;
    ClassBuilder(ScriptModuleBuilder& module, std::string name) : module_(&module), name_(std::move(name)) {}
    void Note(std::string_view name, ScriptModuleInterface::MemberKind kind);
    // Installs a member that `push` pushes (nullptr: none).
    using Pusher = void (*)(lua_State*, const void*);
    void Install(std::string_view name, ScriptModuleInterface::MemberKind kind, Pusher push, const void* call,
                 const void* set);
    ScriptModuleBuilder* module_;
    std::string name_;
  };

  // Records into `description`; with a state, also installs into it.
  explicit ScriptModuleBuilder(ScriptModuleInterface& description, lua_State* state = nullptr)
      : description_(&description), state_(state) {}

  // The global table `name`, created on first use.
  ClassBuilder Class(std::string_view name);

  // The state being filled; nullptr while the module is only described.
  lua_State* state() const { return state_; }

 private:
  ScriptModuleInterface* description_;
  lua_State* state_;
};

}  // namespace vexora
