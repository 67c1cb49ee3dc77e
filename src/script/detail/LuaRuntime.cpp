/*
 * Runs one Lua state for the engine: it opens a reduced set of standard libraries, turns script
 * definitions into ComponentRegistry entries, moves component fields between Lua tables and JSON,
 * and resumes coroutines. Create must run the library setup before the state is used. DeclareType
 * checks a definition and builds its metatable, then RegisterComponentType wraps it in callbacks
 * that lead back to NewInstance, ReadField and WriteField. The component registry is shared by all
 * runtimes, so a process-wide owner map records which runtime declared a name last.
 */
#include "script/detail/LuaRuntime.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "script/detail/LuaSupport.h"
#include "vexora/core/ComponentRegistry.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Log.h"
#include "vexora/core/Logger.h"
#include "vexora/core/Transform.h"
#include "vexora/script/ScriptBehaviour.h"
#include "vexora/script/ScriptBindings.h"
#include "vexora/script/ScriptStack.h"

namespace vexora::detail {
namespace {

// Which runtime declared each script type last, so that a host going away
// removes only the types that are still its own. Never destroyed: a host
// kept in a class-wide value goes away during static destruction.
std::map<std::string, const LuaRuntime*, std::less<>>& Owners() {
  static auto* owners = new std::map<std::string, const LuaRuntime*, std::less<>>();
  return *owners;
}

// ReadField stores fields raw in the instance table, where Lua finds them before __index runs, so
// a field with one of these names would hide the engine's member.
constexpr const char* kReservedFields[] = {"gameObject", "transform", "enabled", "name"};

// Message handler for PCall. It runs before the stack unwinds, so the traceback still shows the
// failing calls; level 1 leaves out the handler itself. An error value that is not a text is shown
// through its __tostring, or else by its type name.
int Traceback(lua_State* L) {
  const char* message = lua_tostring(L, 1);
  if (!message) {
    if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING)
      message = lua_tostring(L, -1);
    else
      message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
  }
  luaL_traceback(L, L, message, 1);
  return 1;
}

// Reached when an error is raised outside any protected call. Lua aborts the process once this
// returns, so the log line is the last trace of the cause.
int Panic(lua_State* L) {
  const char* message = lua_tostring(L, -1);
  Logger::Error(std::string("unprotected script error: ") + (message ? message : "(no message)"));
  return 0;
}

// print(...): the values joined by tabs, as one info line.
int Print(lua_State* L) {
  const int n = lua_gettop(L);
  std::string line;
  for (int i = 1; i <= n; ++i) {
    std::size_t size = 0;
    const char* text = luaL_tolstring(L, i, &size);
    // Honours __tostring and pushes the resulting text, hence the pop in each round.
    if (i > 1) line += '\t';
    line.append(text, size);
    lua_pop(L, 1);
  }
  Log::Debug(line);
  return 0;
}

// load(chunk, name, mode, env) with the mode forced to source text.
int TextLoad(lua_State* L) {
  // Missing arguments are filled with nil up to the mode, but an absent env must stay absent,
  // because load takes an explicit nil as the environment. load(s) is passed on as (s, nil, "t")
  // and the chunk keeps the normal globals.
  const int n = lua_gettop(L);
  if (n < 3) lua_settop(L, 3);
  lua_pushliteral(L, "t");
  lua_replace(L, 3);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, std::max(n, 3), LUA_MULTRET);
  return lua_gettop(L);
}

// Runs as a Lua function under PCall, so a failure here, such as running out of memory, becomes an
// error message instead of a panic.
int OpenLibraries(lua_State* L) {
  const luaL_Reg libraries[] = {{LUA_GNAME, luaopen_base},        {LUA_COLIBNAME, luaopen_coroutine},
                                {LUA_TABLIBNAME, luaopen_table},  {LUA_STRLIBNAME, luaopen_string},
                                {LUA_MATHLIBNAME, luaopen_math},  {LUA_UTF8LIBNAME, luaopen_utf8},
                                {LUA_OSLIBNAME, luaopen_os}};
  for (const luaL_Reg& library : libraries) {
    luaL_requiref(L, library.name, library.func, 1);
    lua_pop(L, 1);
  }
  // os keeps its clocks only: no processes, files, environment or locale.
  lua_getglobal(L, LUA_OSLIBNAME);
  // Copying the wanted functions into a fresh table means that whatever else the os library holds
  // is left out of the global by default.
  lua_newtable(L);
  for (const char* name : {"clock", "date", "difftime", "time"}) {
    lua_getfield(L, -2, name);
    lua_setfield(L, -2, name);
  }
  lua_setglobal(L, LUA_OSLIBNAME);
  lua_pop(L, 1);

  // The base library brings these two in, and both read files from disk.
  lua_pushnil(L);
  lua_setglobal(L, "dofile");
  lua_pushnil(L);
  lua_setglobal(L, "loadfile");
  lua_getglobal(L, "load");
  // The original load is kept as upvalue 1, where TextLoad finds it.
  lua_pushcclosure(L, &TextLoad, 1);
  lua_setglobal(L, "load");
  lua_pushcfunction(L, &Print);
  lua_setglobal(L, "print");

  lua_newtable(L);
  lua_setfield(L, LUA_REGISTRYINDEX, LuaRuntime::kObjectsKey);
  // Weak keys: an entry in this table does not by itself keep its key alive.
  lua_newtable(L);
  lua_newtable(L);
  lua_pushliteral(L, "k");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  lua_setfield(L, LUA_REGISTRYINDEX, kSelvesKey);
  // These two metatables serve as identity marks: Resume and IsReferenceMarker recognise a wait or
  // a reference by comparing metatables, not by looking at the contents.
  luaL_newmetatable(L, LuaRuntime::kWaitKey);
  luaL_newmetatable(L, LuaRuntime::kRefKey);
  lua_pop(L, 2);
  return 0;
}

ScriptBehaviour* SelfOf(lua_State* L, int idx) { return dynamic_cast<ScriptBehaviour*>(ScriptStack::ToObject(L, idx)); }

// self.key on a script component: the ScriptBehaviour fields (gameObject,
// transform, name, enabled), then the type's definition, then the common
// methods (StartCoroutine, ...).
int InstanceIndex(lua_State* L) {
  // Lua calls this just for keys missing from the instance table itself, so a stored field wins
  // over everything looked up here.
  PushClassMeta(L, "ScriptBehaviour");
  const int base = lua_gettop(L);
  if (MetaMember(L, base, "__getters") != LUA_TNIL) {
    lua_pushvalue(L, 1);
    lua_call(L, 1, 1);
    return 1;
  }
  lua_pop(L, 1);
  if (lua_getmetatable(L, 1)) {
    lua_getfield(L, -1, "__def");
    lua_pushvalue(L, 2);
    // Not a raw lookup, so a definition that has a metatable of its own can inherit members
    // through it.
    if (lua_gettable(L, -2) != LUA_TNIL) return 1;
    // Drops the nil, the definition and the metatable, so that base is on top again.
    lua_pop(L, 3);
  }
  MetaMember(L, base, "__methods");
  return 1;
}

int InstanceNewIndex(lua_State* L) {
  // Called just for keys the instance table does not hold yet. A setter takes the value, a getter
  // without a setter makes the name read-only, and any other key becomes a plain entry, after
  // which assignments to it bypass this function.
  PushClassMeta(L, "ScriptBehaviour");
  const int base = lua_gettop(L);
  if (MetaMember(L, base, "__setters") != LUA_TNIL) {
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 3);
    lua_call(L, 2, 0);
    return 0;
  }
  lua_pop(L, 1);
  if (MetaMember(L, base, "__getters") != LUA_TNIL && lua_type(L, 2) == LUA_TSTRING)
    return luaL_error(L, "%s is read-only", lua_tostring(L, 2));
  lua_settop(L, 3);
  // Raw, because a normal assignment would call this function again without end.
  lua_rawset(L, 1);
  return 0;
}

int InstanceToString(lua_State* L) {
  ScriptBehaviour* self = SelfOf(L, 1);
  std::string text = self && self->gameObject() ? self->gameObject()->name() + " (" + self->scriptType() + ")"
                                                : std::string("destroyed script component");
  lua_pushlstring(L, text.data(), text.size());
  return 1;
}

bool IsReferenceMarker(lua_State* L, int idx) {
  // lua_getmetatable pushes nothing when there is none, so the early return leaves the stack
  // level.
  if (lua_type(L, idx) != LUA_TTABLE || !lua_getmetatable(L, idx)) return false;
  luaL_getmetatable(L, LuaRuntime::kRefKey);
  bool marker = lua_rawequal(L, -1, -2);
  lua_pop(L, 2);
  return marker;
}

// "Component" accepts any component, while another component name must equal the object's type
// name exactly. A null object never matches, so callers that allow null test for it first.
bool MatchesReference(Object* object, const std::string& reference) {
  if (reference == "GameObject") return dynamic_cast<GameObject*>(object) != nullptr;
  if (reference == "Transform") return dynamic_cast<Transform*>(object) != nullptr;
  auto* component = dynamic_cast<Component*>(object);
  if (reference == "Component") return component != nullptr;
  return component && TypeNameOf(*component) == reference;
}

// All script types share the C++ class ScriptBehaviour, so the type name has to come from the
// instance.
std::string InstanceName(const Component& c) {
  auto* script = dynamic_cast<const ScriptBehaviour*>(&c);
  return script ? script->scriptType() : std::string();
}

void EnsureBaseType() {
  if (ComponentRegistry::Find("ScriptBehaviour")) return;
  ComponentType base;
  base.name = "ScriptBehaviour";
  base.type = typeid(ScriptBehaviour);
  base.instance_name = &InstanceName;
  ComponentRegistry::Register(std::move(base));
}

}  // namespace

std::shared_ptr<LuaRuntime> LuaRuntime::Create() {
  std::shared_ptr<LuaRuntime> runtime(new LuaRuntime());
  // Calls OpenLibraries, which the constructor left on the stack. If it fails, the throw destroys
  // the runtime, which closes the state.
  if (auto error = PCall(runtime->L_, 0, 0); error) throw std::runtime_error("cannot open the script libraries: " + *error);
  return runtime;
}

LuaRuntime::LuaRuntime() {
  L_ = luaL_newstate();
  if (!L_) throw std::runtime_error("cannot create a script state");
  *static_cast<LuaRuntime**>(lua_getextraspace(L_)) = this;
  lua_atpanic(L_, &Panic);
  lua_pushcfunction(L_, &OpenLibraries);
}

LuaRuntime::~LuaRuntime() {
  auto& owners = Owners();
  // Without this a later runtime allocated at the same address would pass for the owner of these
  // names. The registry entries themselves are not removed here; that takes UnregisterTypes.
  for (auto it = owners.begin(); it != owners.end();) it = it->second == this ? owners.erase(it) : std::next(it);
  lua_close(L_);
}

// Lua gives each new coroutine a copy of the main thread's extra space, so the pointer stored by
// the constructor is found from any thread of the state.
LuaRuntime& LuaRuntime::From(lua_State* L) { return **static_cast<LuaRuntime**>(lua_getextraspace(L)); }

std::optional<std::string> LuaRuntime::PCall(lua_State* L, int nargs, int nresults) {
  // With a top of 5 and 2 arguments the function is at 3. The handler is inserted there and pushes
  // the function to 4, so results start at 4 and removing slot 3 moves them down to where the
  // function was.
  const int function = lua_gettop(L) - nargs;
  lua_pushcfunction(L, &Traceback);
  lua_insert(L, function);
  const int status = lua_pcall(L, nargs, nresults, function);
  lua_remove(L, function);
  if (status == LUA_OK) return std::nullopt;
  std::size_t size = 0;
  const char* message = lua_tolstring(L, -1, &size);
  std::string text = message ? std::string(message, size) : std::string("(error object is not a text)");
  lua_pop(L, 1);
  return text;
}

bool LuaRuntime::Call(int nargs, int nresults, std::string_view where) {
  if (auto error = PCall(L_, nargs, nresults); error) {
    Logger::Error(std::string(where) + ": " + *error);
    return false;
  }
  return true;
}

std::optional<std::string> LuaRuntime::OpenBindings() {
  std::vector<std::string> names;
  for (std::string& name : ScriptBindings::Names())
    if (!opened_.contains(name)) names.push_back(std::move(name));
  if (names.empty()) return std::nullopt;
  // The modules open inside one protected call. The list is passed as a bare pointer, which holds
  // because the call ends before names goes out of scope.
  PushFunction(L_, [](lua_State* L) {
    auto* list = static_cast<const std::vector<std::string>*>(lua_touserdata(L, 1));
    for (const std::string& name : *list) ScriptBindings::Open(name, L);
    return 0;
  });
  lua_pushlightuserdata(L_, &names);
  if (auto error = PCall(L_, 1, 0); error) return "binding modules: " + *error;
  // Reached only on success, so after a failure all of these names, even those that did open, are
  // tried again next time.
  opened_.insert(names.begin(), names.end());
  return std::nullopt;
}

// All checks come before the metatable is made and the old entry dropped, so a rejected definition
// leaves an earlier declaration of the same name in place. A throw leaves values on the stack of
// L.
void LuaRuntime::DeclareType(lua_State* L, const std::string& name, int def) {
  def = lua_absindex(L, def);
  if (name.empty()) throw std::invalid_argument("a component type needs a name");
  // The engine's own names: references name their kind by them.
  for (const char* engine_name : {"ScriptBehaviour", "GameObject", "Transform", "Component", "Behaviour", "Object"})
    if (name == engine_name) throw std::invalid_argument("'" + name + "' is an engine type; a script cannot redefine it");
  // Script types are all registered under ScriptBehaviour's type, so this lets a script redeclare
  // a script type, its own or another host's.
  if (const ComponentType* existing = ComponentRegistry::Find(name); existing && existing->type != typeid(ScriptBehaviour))
    throw std::invalid_argument("'" + name + "' is a native component type; a script cannot redefine it");

  ScriptType type;
  type.name = name;
  if (lua_getfield(L, def, "fields") != LUA_TNIL) {
    if (!lua_istable(L, -1)) throw std::invalid_argument("the fields of '" + name + "' must be a table");
    const int fields = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, fields)) {
      // Checked before lua_tostring, which would turn a number key into a text in place and break
      // the traversal.
      if (lua_type(L, -2) != LUA_TSTRING) throw std::invalid_argument("the field names of '" + name + "' must be texts");
      FieldSpec field;
      field.name = lua_tostring(L, -2);
      const std::string where = "field '" + field.name + "' of '" + name + "'";
      if (std::find(std::begin(kReservedFields), std::end(kReservedFields), field.name) != std::end(kReservedFields))
        throw std::invalid_argument(where + ": the name is reserved");
      const int value = lua_gettop(L);
      // Tested before the type switch because a marker is itself a table and would otherwise be
      // taken for a Table default.
      if (IsReferenceMarker(L, value)) {
        field.kind = FieldKind::Reference;
        lua_getfield(L, value, "type");
        field.reference = lua_tostring(L, -1);
        lua_pop(L, 1);
      } else {
        switch (lua_type(L, value)) {
          case LUA_TBOOLEAN: field.kind = FieldKind::Boolean; break;
          // The way the default is written decides the kind: 3 makes an Integer field that refuses
          // 3.5, 3.0 makes a Number field.
          case LUA_TNUMBER: field.kind = lua_isinteger(L, value) ? FieldKind::Integer : FieldKind::Number; break;
          case LUA_TSTRING: field.kind = FieldKind::Text; break;
          case LUA_TTABLE: field.kind = FieldKind::Table; break;
          default:
            throw std::invalid_argument(where + ": a default must be a boolean, a number, a text, a table or vexora.Ref");
        }
        try {
          // Called without references, so an engine object inside a default is refused.
          field.value = ToJson(L, value);
        } catch (const std::invalid_argument& e) {
          throw std::invalid_argument(where + ": " + e.what());
        }
      }
      type.fields.push_back(std::move(field));
      // Drops the value and keeps the key for the next lua_next.
      lua_settop(L, value - 1);
    }
  }
  lua_pop(L, 1);
  // Table traversal has no fixed order; sorting gives the registry the same field order on each
  // run.
  std::sort(type.fields.begin(), type.fields.end(),
            [](const FieldSpec& a, const FieldSpec& b) { return a.name < b.name; });

  if (lua_getfield(L, def, "messages") != LUA_TNIL) {
    if (!lua_istable(L, -1)) throw std::invalid_argument("the messages of '" + name + "' must be a list of names");
    const auto count = static_cast<lua_Integer>(lua_rawlen(L, -1));
    for (lua_Integer i = 1; i <= count; ++i) {
      if (lua_rawgeti(L, -1, i) != LUA_TSTRING)
        throw std::invalid_argument("the messages of '" + name + "' must be a list of names");
      type.messages.emplace_back(lua_tostring(L, -1));
      lua_pop(L, 1);
    }
  }
  lua_pop(L, 1);

  lua_createtable(L, 0, 5);
  const int mt = lua_gettop(L);
  lua_pushvalue(L, def);
  lua_setfield(L, mt, "__def");
  lua_pushlstring(L, name.data(), name.size());
  lua_setfield(L, mt, "__name");
  PushFunction(L, &InstanceIndex);
  lua_setfield(L, mt, "__index");
  PushFunction(L, &InstanceNewIndex);
  lua_setfield(L, mt, "__newindex");
  PushFunction(L, &InstanceToString);
  lua_setfield(L, mt, "__tostring");
  // Pops the metatable and anchors it in the registry, since nothing else holds it before the
  // first instance exists.
  type.meta = luaL_ref(L, LUA_REGISTRYINDEX);

  // Releases just the anchor of the earlier declaration; a table that already has the old
  // metatable keeps it alive.
  if (auto it = types_.find(name); it != types_.end()) {
    luaL_unref(L, LUA_REGISTRYINDEX, it->second.meta);
    types_.erase(it);
  }
  // Must come before the move on the next line, which empties type.
  RegisterComponentType(type);
  types_.emplace(name, std::move(type));
  // A name declared twice between two TakeDeclared calls is listed twice, which UnregisterTypes
  // tolerates because the second pass finds nothing.
  declared_.push_back(name);
}

void LuaRuntime::RegisterComponentType(const ScriptType& type) {
  EnsureBaseType();
  ComponentType entry;
  entry.name = type.name;
  entry.type = typeid(ScriptBehaviour);
  // Weak, so that an entry in the global registry does not keep the Lua state alive. Once the
  // runtime is gone, create returns null.
  std::weak_ptr<LuaRuntime> weak = weak_from_this();
  entry.create = [weak, name = type.name]() -> std::unique_ptr<Component> {
    auto runtime = weak.lock();
    return runtime ? runtime->NewInstance(name) : nullptr;
  };
  for (const FieldSpec& field : type.fields) {
    // The callbacks hold their own copy of the field, so they stay valid when the type is
    // redeclared and its entry in types_ replaced. They go through the component's own runtime,
    // not the one that registered the type.
    entry.fields.push_back(ComponentField{
        field.name,
        [field](const Component& c, Json& out, const ObjectReferences& refs) {
          const auto& script = static_cast<const ScriptBehaviour&>(c);
          script.runtime_->WriteField(script, field, out, refs);
        },
        [field](Component& c, const Json& in, const ObjectReferences& refs) {
          auto& script = static_cast<ScriptBehaviour&>(c);
          script.runtime_->ReadField(script, field, in, refs);
        }});
  }
  for (const std::string& message : type.messages) {
    entry.messages.push_back(ComponentMessage{message, [message](Component& c, const std::string& argument) {
                                                static_cast<ScriptBehaviour&>(c).CallFunction(message, argument);
                                              }});
  }
  entry.instance_name = &InstanceName;
  ComponentRegistry::Register(std::move(entry));
  // The last runtime to declare a name owns it, which takes the name from an earlier one.
  Owners()[type.name] = this;
}

const LuaRuntime::ScriptType* LuaRuntime::FindType(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second;
}

std::vector<std::string> LuaRuntime::TakeDeclared() { return std::exchange(declared_, {}); }

void LuaRuntime::UnregisterTypes(const std::vector<std::string>& names) {
  auto& owners = Owners();
  for (const std::string& name : names) {
    // If runtime A declares "Door" and runtime B declares it afterwards, B is the owner: A
    // unregistering "Door" leaves the registry entry alone and drops just its own metatable and
    // record below.
    if (auto it = owners.find(name); it != owners.end() && it->second == this) {
      ComponentRegistry::Unregister(name);
      owners.erase(it);
    }
    if (auto it = types_.find(name); it != types_.end()) {
      luaL_unref(L_, LUA_REGISTRYINDEX, it->second.meta);
      types_.erase(it);
    }
  }
}

void LuaRuntime::UnregisterAllTypes() {
  // Names are copied first because UnregisterTypes erases from types_ while it runs.
  std::vector<std::string> names;
  for (const auto& [name, type] : types_) names.push_back(name);
  UnregisterTypes(names);
}

std::unique_ptr<Component> LuaRuntime::NewInstance(const std::string& type) {
  if (!types_.contains(type)) return nullptr;
  return std::unique_ptr<Component>(new ScriptBehaviour(shared_from_this(), type));
}

bool LuaRuntime::PushInstance(lua_State* L, const ScriptBehaviour& component) const {
  // self_ is an index into the registry of the component's own state and would name an unrelated
  // value in another one. Nothing is pushed on false.
  if (component.runtime_.get() != this) return false;
  lua_rawgeti(L, LUA_REGISTRYINDEX, component.self_);
  return true;
}

void LuaRuntime::ReadField(ScriptBehaviour& component, const FieldSpec& field, const Json& in,
                           const ObjectReferences& refs) {
  // Puts the stack back on each way out, including the throws below that come after the name was
  // pushed.
  StackGuard guard(L_);
  lua_rawgeti(L_, LUA_REGISTRYINDEX, component.self_);
  const int self = lua_gettop(L_);
  lua_pushlstring(L_, field.name.data(), field.name.size());
  switch (field.kind) {
    case FieldKind::Boolean:
      if (!in.is_boolean()) throw std::invalid_argument("expected true or false");
      lua_pushboolean(L_, in.get<bool>());
      break;
    case FieldKind::Integer:
      if (in.is_number_integer() || in.is_number_unsigned()) {
        PushJson(L_, in);
        break;
      }
      // 3.0 from a hand-written template reads as 3.
      if (in.is_number_float()) {
        const double d = in.get<double>();
        // The bound lies just under 2^63, about 9.22e18, so the cast cannot overflow. 3.0 becomes
        // 3, while 3.5 and 1e19 fall through to the error.
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.2e18) {
          lua_pushinteger(L_, static_cast<lua_Integer>(d));
          break;
        }
      }
      throw std::invalid_argument("expected a whole number");
    case FieldKind::Number:
      if (!in.is_number()) throw std::invalid_argument("expected a number");
      // Pushed as a float even when the JSON holds an integer, so 3 arrives in the script as 3.0.
      lua_pushnumber(L_, in.get<double>());
      break;
    case FieldKind::Text:
      if (!in.is_string()) throw std::invalid_argument("expected a text");
      PushJson(L_, in);
      break;
    case FieldKind::Table:
      if (!in.is_array() && !in.is_object()) throw std::invalid_argument("expected an array or an object");
      PushJson(L_, in);
      break;
    case FieldKind::Reference: {
      // A reference that reads as null skips the kind check and is stored as no object.
      Object* object = refs.Read(in);
      if (object && !MatchesReference(object, field.reference))
        throw std::invalid_argument("expected a reference to " + field.reference);
      ScriptStack::PushObject(L_, object);
      break;
    }
  }
  // Raw, so the value lands in the instance table without passing through InstanceNewIndex.
  lua_rawset(L_, self);
}

void LuaRuntime::WriteField(const ScriptBehaviour& component, const FieldSpec& field, Json& out,
                            const ObjectReferences& refs) {
  StackGuard guard(L_);
  lua_rawgeti(L_, LUA_REGISTRYINDEX, component.self_);
  lua_pushlstring(L_, field.name.data(), field.name.size());
  // Raw, so a field the script has set to nil is seen as nil and not looked up in the definition.
  lua_rawget(L_, -2);
  if (field.kind == FieldKind::Reference) {
    out = refs.Write(ScriptStack::ToObject(L_, -1));
    return;
  }
  try {
    out = ToJson(L_, -1, &refs);
  } catch (const std::invalid_argument& e) {
    // A script may have put anything there; the copy gets the default.
    Logger::Error("field '" + field.name + "' of " + component.scriptType() + " cannot be copied: " + e.what());
    // The default was converted when the type was declared, so it needs no conversion that could
    // fail again.
    out = field.value;
  }
}

LuaRuntime::Step LuaRuntime::Resume(int thread, int nargs, std::string_view where) {
  lua_rawgeti(L_, LUA_REGISTRYINDEX, thread);
  lua_State* T = lua_tothread(L_, -1);
  // The registry anchor still holds the coroutine, so T stays valid after the pop. An anchor that
  // is not a coroutine gives a Done step.
  lua_pop(L_, 1);
  if (!T) return {};
  int results = 0;
  const int status = lua_resume(T, nullptr, nargs, &results);
  if (status == LUA_OK) {
    lua_settop(T, 0);
    return {};
  }
  if (status != LUA_YIELD) {
    const char* message = lua_tostring(T, -1);
    // A failed coroutine keeps its call stack, so the traceback is taken from T afterwards,
    // without a message handler, and built on the main stack.
    luaL_traceback(L_, T, message ? message : "(error object is not a text)", 0);
    Logger::Error(std::string(where) + ": " + lua_tostring(L_, -1));
    lua_pop(L_, 1);
    lua_pop(T, 1);  // only the message: a thread refused as not suspended keeps its stack
    return {};
  }
  Step step;
  // The fallback: a bare yield, or a yielded value that is not a recognised wait, resumes on the
  // next frame.
  step.kind = Step::Frame;
  if (results > 0) {
    // Index of the first yielded value: with a top of 4 and 2 results it is 3. Further values are
    // ignored.
    const int value = lua_gettop(T) - results + 1;
    bool wait = false;
    if (lua_type(T, value) == LUA_TTABLE && lua_getmetatable(T, value)) {
      luaL_getmetatable(T, kWaitKey);
      wait = lua_rawequal(T, -1, -2);
      lua_pop(T, 2);
    }
    if (wait) {
      lua_getfield(T, value, "kind");
      // The table holds the enumerator's number, so a kind of 2 with value 1.5 waits 1.5 seconds.
      // A number without a case below leaves the step at Frame.
      const auto kind = static_cast<Step::Kind>(lua_tointeger(T, -1));
      lua_getfield(T, value, "value");
      switch (kind) {
        case Step::Seconds:
        case Step::Realtime:
          step.kind = kind;
          step.seconds = lua_tonumber(T, -1);
          break;
        case Step::Until:
        case Step::While:
          // Anything but a function here leaves the step at Frame, so the routine goes on after
          // one frame.
          if (lua_isfunction(T, -1)) {
            step.kind = kind;
            // luaL_ref pops what it anchors, so it gets a copy and the pop of two below stays
            // right. The caller takes over the anchor and has to release it.
            lua_pushvalue(T, -1);
            step.predicate = luaL_ref(T, LUA_REGISTRYINDEX);
          }
          break;
        default:
          break;
      }
      lua_pop(T, 2);
    }
  }
  // Yielded values must be off the stack before the next resume, or they would be taken along with
  // its arguments.
  lua_settop(T, 0);
  return step;
}

}  // namespace vexora::detail
