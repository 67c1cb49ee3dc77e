#pragma once
// One Lua state and what the host keeps beside it: the binding modules
// opened in it, the component types its scripts declared, and the protected
// calls that turn script errors into log lines.
//
// Shared ownership: the host and every script component hold it, so the
// state outlives whichever goes last. Callbacks hold it weakly. Main thread
// only.

#include <lua.hpp>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "script/detail/LuaJson.h"

namespace vexora {
class Component;
class ScriptBehaviour;
}  // namespace vexora

namespace vexora::detail {

// Restores the stack top when it goes out of scope (for C++ code that
// works on the stack and may throw).
class StackGuard {
 public:
  explicit StackGuard(lua_State* L) : L_(L), top_(lua_gettop(L)) {}
  ~StackGuard() { lua_settop(L_, top_); }
  StackGuard(const StackGuard&) = delete;
  StackGuard& operator=(const StackGuard&) = delete;

 private:
  lua_State* L_;
  int top_;
};

class LuaRuntime : public std::enable_shared_from_this<LuaRuntime> {
 public:
  static constexpr const char* kObjectsKey = "vexora.objects";
  static constexpr const char* kWaitKey = "vexora.wait";
  static constexpr const char* kRefKey = "vexora.ref";

  // Throws std::runtime_error when no state can be made.
  static std::shared_ptr<LuaRuntime> Create();
  ~LuaRuntime();
  LuaRuntime(const LuaRuntime&) = delete;
  LuaRuntime& operator=(const LuaRuntime&) = delete;

  lua_State* state() const { return L_; }
  // The runtime of a state or of one of its coroutines.
  static LuaRuntime& From(lua_State* L);

  // Calls the function below `nargs` arguments on top of L's stack, with a
  // traceback on failure. On success `nresults` values are left; on failure
  // nothing is left and the message with its traceback is returned.
  static std::optional<std::string> PCall(lua_State* L, int nargs, int nresults);
  // As PCall on the main state; a failure is logged as "<where>: <error>".
  bool Call(int nargs, int nresults, std::string_view where);

  // Opens the registered binding modules this state does not have yet.
  std::optional<std::string> OpenBindings();

  // --- Script component types ---------------------------------------------

  enum class FieldKind { Boolean, Integer, Number, Text, Table, Reference };
  struct FieldSpec {
    std::string name;
    FieldKind kind = FieldKind::Number;
    std::string reference;  // Reference: "GameObject", "Transform", "Component" or a type name
    Json value;             // the default (null for references)
  };
  struct ScriptType {
    std::string name;
    int meta = LUA_NOREF;  // metatable of its instances (holds the definition)
    std::vector<FieldSpec> fields;
    std::vector<std::string> messages;
  };

  // Declares type `name` from the definition table at `def` and registers
  // it with the ComponentRegistry. Throws std::invalid_argument for a bad
  // declaration or a name a native type has.
  void DeclareType(lua_State* L, const std::string& name, int def);
  const ScriptType* FindType(std::string_view name) const;
  // The types declared since the last call.
  std::vector<std::string> TakeDeclared();
  // Removes types from the ComponentRegistry, where this runtime still
  // owns them (another host may have declared the same name since).
  void UnregisterTypes(const std::vector<std::string>& names);
  void UnregisterAllTypes();

  std::unique_ptr<Component> NewInstance(const std::string& type);
  // Pushes a script component's table when it belongs to this state.
  bool PushInstance(lua_State* L, const ScriptBehaviour& component) const;
  // A script component's field, read from or written as JSON.
  void ReadField(ScriptBehaviour& component, const FieldSpec& field, const Json& in, const ObjectReferences& refs);
  void WriteField(const ScriptBehaviour& component, const FieldSpec& field, Json& out,
                  const ObjectReferences& refs);

  // --- Routines ---------------------------------------------------------------

  struct Step {
    enum Kind { Done, Frame, Seconds, Realtime, Until, While } kind = Done;
    double seconds = 0;
    int predicate = LUA_NOREF;  // Until/While: the function, anchored in the registry
  };
  // Resumes the coroutine anchored at `thread` with `nargs` values on its
  // stack and says what it waits for. An error ends it (logged with where).
  Step Resume(int thread, int nargs, std::string_view where);

 private:
  LuaRuntime();
  void RegisterComponentType(const ScriptType& type);

  lua_State* L_ = nullptr;
  std::set<std::string, std::less<>> opened_;
  std::map<std::string, ScriptType, std::less<>> types_;
  std::vector<std::string> declared_;
};

}  // namespace vexora::detail
