/*
 * Gives native objects to Lua as userdata handles whose members are looked up in tables kept in
 * their class metatable. NewBox constructs a Box in Lua memory and attaches the metatable from
 * PushClassMeta; from then on, obj.key and obj.key = value go through index functions that search
 * the method, getter and setter tables with MetaMember. Class tables work the same way through
 * PushStaticMeta, but without an instance. The metatable functions are installed through
 * PushFunction, so a std::exception thrown in them reaches the script as an error. Code that takes
 * a handle recognizes it through ToBox.
 */
#include "script/detail/LuaSupport.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "vexora/core/ComponentRegistry.h"
#include "vexora/core/Engine.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Transform.h"
#include "vexora/script/ScriptStack.h"

namespace vexora::detail {
namespace {

int Guarded(lua_State* L) {
  ScriptFunction function = nullptr;
  std::memcpy(&function, lua_touserdata(L, lua_upvalueindex(1)), sizeof function);
  std::string error;
  try {
    return function(L);
  } catch (const std::exception& e) {
    // Only the text leaves the handler, so RaiseWithWhere can throw the Lua error once the C++
    // exception is finished with.
    error = e.what();
  }
  return RaiseWithWhere(L, error);
}

int BoxGc(lua_State* L) {
  // Lua frees the userdata memory but knows nothing of C++ destructors, so the Ref and the
  // shared_ptr are released here.
  if (Box* box = ToBox(L, 1)) box->~Box();
  return 0;
}

int BoxEq(lua_State* L) {
  Box* a = ToBox(L, 1);
  Box* b = ToBox(L, 2);
  // Shared natives compare by pointer, as do engine objects. Two separate handles whose objects
  // are gone are not equal, since a null object never matches.
  bool same = a && b &&
              (a->shared ? a->shared == b->shared
                         : (a->object.get() != nullptr && a->object.get() == b->object.get()));
  lua_pushboolean(L, same);
  return 1;
}

int BoxToString(lua_State* L) {
  std::string text = Describe(L, 1);
  lua_pushlstring(L, text.data(), text.size());
  return 1;
}

}  // namespace

int MetaMember(lua_State* L, int mt, const char* which) {
  lua_getfield(L, mt, which);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_pushnil(L);
    return LUA_TNIL;
  }
  // The caller's key at slot 2 is looked up raw, so no metamethod runs. Exactly one value is left
  // on the stack, nil included, which is why callers pop once after a miss.
  lua_pushvalue(L, 2);
  int type = lua_rawget(L, -2);
  lua_remove(L, -2);
  return type;
}

namespace {

std::string NameOfMeta(lua_State* L, int mt) {
  lua_getfield(L, mt, "__name");
  // The text is copied into a std::string before the pop, after which Lua may no longer keep it
  // alive.
  std::string name = lua_isstring(L, -1) ? lua_tostring(L, -1) : "object";
  lua_pop(L, 1);
  return name;
}

std::string KeyText(lua_State* L, int idx) {
  // Testing the type, not lua_isstring, leaves a numeric key unconverted; obj[3] = 1 is reported
  // with the member name '?'.
  return lua_type(L, idx) == LUA_TSTRING ? std::string(lua_tostring(L, idx)) : std::string("?");
}

// obj.key: a method, else a field's getter, else nil.
int InstanceIndex(lua_State* L) {
  if (!lua_getmetatable(L, 1)) return 0;
  int mt = lua_gettop(L);
  // Methods win over a getter of the same name and are returned uncalled; obj:Move() then makes
  // the call itself.
  if (MetaMember(L, mt, "__methods") != LUA_TNIL) return 1;
  lua_pop(L, 1);
  if (MetaMember(L, mt, "__getters") != LUA_TNIL) {
    lua_pushvalue(L, 1);
    lua_call(L, 1, 1);
    return 1;
  }
  return 1;  // nil
}

// obj.key = value: a field's setter; anything else is refused.
int InstanceNewIndex(lua_State* L) {
  if (!lua_getmetatable(L, 1)) return 0;
  int mt = lua_gettop(L);
  if (MetaMember(L, mt, "__setters") != LUA_TNIL) {
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 3);
    lua_call(L, 2, 0);
    return 0;
  }
  lua_pop(L, 1);
  std::string cls = NameOfMeta(L, mt);
  std::string key = KeyText(L, 2);
  // A key with a getter but no setter is reported as read-only; a key with neither is reported as
  // unknown.
  if (MetaMember(L, mt, "__getters") != LUA_TNIL) return luaL_error(L, "%s.%s is read-only", cls.c_str(), key.c_str());
  return luaL_error(L, "%s has no member '%s'", cls.c_str(), key.c_str());
}

// Class.key for properties of a class table.
int StaticIndex(lua_State* L) {
  if (!lua_getmetatable(L, 1)) return 0;
  int mt = lua_gettop(L);
  if (MetaMember(L, mt, "__getters") != LUA_TNIL) {
    // A static getter gets no arguments, as there is no instance. Lua asks __index only for keys
    // absent from the class table, so functions stored there directly don't pass through here.
    lua_call(L, 0, 1);
    return 1;
  }
  return 1;
}

int StaticNewIndex(lua_State* L) {
  if (!lua_getmetatable(L, 1)) return 0;
  int mt = lua_gettop(L);
  if (MetaMember(L, mt, "__setters") != LUA_TNIL) {
    lua_pushvalue(L, 3);
    lua_call(L, 1, 0);
    return 0;
  }
  lua_pop(L, 1);
  if (MetaMember(L, mt, "__getters") != LUA_TNIL) {
    std::string cls = NameOfMeta(L, mt);
    std::string key = KeyText(L, 2);
    return luaL_error(L, "%s.%s is read-only", cls.c_str(), key.c_str());
  }
  lua_pop(L, 1);
  lua_pushvalue(L, 2);
  lua_pushvalue(L, 3);
  // Unknown keys become ordinary entries of the class table. The raw set is needed because a
  // normal assignment would enter this function again.
  lua_rawset(L, 1);
  return 0;
}

void SetFunction(lua_State* L, int table, const char* name, ScriptFunction f) {
  PushFunction(L, f);
  // `table` must be an absolute index: the function has been pushed by now, so a relative one
  // would point a slot off.
  lua_setfield(L, table, name);
}

void NewMemberTables(lua_State* L, int mt, bool with_methods) {
  if (with_methods) {
    lua_newtable(L);
    lua_setfield(L, mt, "__methods");
  }
  lua_newtable(L);
  lua_setfield(L, mt, "__getters");
  lua_newtable(L);
  lua_setfield(L, mt, "__setters");
}

}  // namespace

int RaiseWithWhere(lua_State* L, std::string_view message) {
  // Called outside the catch: Lua errors are C++ exceptions in this build.
  luaL_where(L, 1);
  // With the position already pushed, the concatenation gives text such as "door.lua:12: no key".
  // lua_error doesn't return; the int result only lets callers write `return RaiseWithWhere(...)`.
  lua_pushlstring(L, message.data(), message.size());
  lua_concat(L, 2);
  return lua_error(L);
}

void PushFunction(lua_State* L, ScriptFunction function) {
  void* slot = lua_newuserdatauv(L, sizeof function, 0);
  std::memcpy(slot, &function, sizeof function);
  lua_pushcclosure(L, &Guarded, 1);
}

void PushClassMeta(lua_State* L, std::string_view name) {
  std::string key = "vexora.class:" + std::string(name);
  // The metatable is on the stack in both cases. A zero result means it already existed, with its
  // members, and must not be filled again.
  if (!luaL_newmetatable(L, key.c_str())) return;
  int mt = lua_gettop(L);
  // luaL_newmetatable has set __name to the prefixed registry key; this replaces it with the plain
  // class name used in messages.
  lua_pushlstring(L, name.data(), name.size());
  lua_setfield(L, mt, "__name");
  NewMemberTables(L, mt, true);
  SetFunction(L, mt, "__index", &InstanceIndex);
  SetFunction(L, mt, "__newindex", &InstanceNewIndex);
  // __gc has to be present before a handle receives this metatable, because Lua marks a value for
  // finalization when the metatable is set.
  SetFunction(L, mt, "__gc", &BoxGc);
  SetFunction(L, mt, "__eq", &BoxEq);
  SetFunction(L, mt, "__tostring", &BoxToString);
  lua_pushboolean(L, 1);
  lua_setfield(L, mt, "__vexora");
}

void PushStaticMeta(lua_State* L, std::string_view name) {
  std::string global(name);
  int type = lua_getglobal(L, global.c_str());
  if (type == LUA_TNIL) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setglobal(L, global.c_str());
  } else if (type != LUA_TTABLE) {
    luaL_error(L, "the global '%s' is not a class table", global.c_str());
  }
  int table = lua_gettop(L);
  if (!lua_getmetatable(L, table)) {
    lua_newtable(L);
    int mt = lua_gettop(L);
    lua_pushlstring(L, name.data(), name.size());
    lua_setfield(L, mt, "__name");
    NewMemberTables(L, mt, false);
    SetFunction(L, mt, "__index", &StaticIndex);
    SetFunction(L, mt, "__newindex", &StaticNewIndex);
    lua_pushvalue(L, mt);
    lua_setmetatable(L, table);
  }
  // lua_setmetatable took only the copy, so the stack holds the class table and its metatable.
  // Removing the former leaves the metatable alone on top.
  lua_remove(L, table);
}

Box& NewBox(lua_State* L, std::string_view name) {
  void* memory = lua_newuserdatauv(L, sizeof(Box), 0);
  // The Box is constructed before the metatable is attached, so __gc can't run on raw memory. The
  // returned reference lasts only as long as Lua keeps the userdata, which is left on the stack.
  Box* box = new (memory) Box();
  PushClassMeta(L, name);
  lua_setmetatable(L, -2);
  return *box;
}

Box* ToBox(lua_State* L, int idx) {
  if (lua_type(L, idx) != LUA_TUSERDATA) return nullptr;
  void* memory = lua_touserdata(L, idx);
  if (!lua_getmetatable(L, idx)) return nullptr;
  // Other userdata may have metatables too; the marker must be read before the memory is treated
  // as a Box.
  lua_getfield(L, -1, "__vexora");
  bool ours = lua_toboolean(L, -1);
  lua_pop(L, 2);
  return ours ? static_cast<Box*>(memory) : nullptr;
}

bool PushSelfHandle(lua_State* L, int idx) {
  idx = lua_absindex(L, idx);
  lua_getfield(L, LUA_REGISTRYINDEX, kSelvesKey);
  lua_pushvalue(L, idx);
  const bool found = lua_rawget(L, -2) != LUA_TNIL;
  lua_remove(L, -2);
  return found;
}

void SetSelfHandle(lua_State* L, int idx) {
  idx = lua_absindex(L, idx);
  lua_getfield(L, LUA_REGISTRYINDEX, kSelvesKey);
  lua_pushvalue(L, idx);
  // The stack ends in handle, selves table, key, so -3 is the handle. After the raw set, the final
  // pop removes the selves table and the handle.
  lua_pushvalue(L, -3);
  lua_rawset(L, -3);
  lua_pop(L, 2);
}

std::string Describe(lua_State* L, int idx) {
  idx = lua_absindex(L, idx);
  std::string cls = "object";
  if (lua_getmetatable(L, idx)) {
    cls = NameOfMeta(L, lua_gettop(L));
    lua_pop(L, 1);
  }
  Box* box = ToBox(L, idx);
  if (!box) return cls;
  if (box->shared) return cls;
  Object* object = box->object.get();
  // A live object named Door gives "Door (Light)" for class Light, a lost one "destroyed Light". A
  // shared native has no name to show and has already returned its class alone.
  if (!object) return "destroyed " + cls;
  // A component goes by its object's name.
  if (auto* component = dynamic_cast<Component*>(object); component && component->gameObject())
    return component->gameObject()->name() + " (" + cls + ")";
  return object->name() + " (" + cls + ")";
}

void RequireEngine(lua_State* L) {
  if (!Engine::TryCurrent()) luaL_error(L, "no engine is running");
}

std::string TypeNameOf(const Component& component) {
  std::string name = ComponentRegistry::NameOf(component);
  // A registered name takes precedence. The cast also accepts unregistered types derived from
  // Transform; other unregistered components keep an empty name.
  if (name.empty() && dynamic_cast<const Transform*>(&component)) name = "Transform";
  return name;
}

void PushComponentNamed(lua_State* L, const GameObject& go, std::string_view type) {
  for (int i = 0; i < go.componentCount(); ++i) {
    Component* c = go.GetComponentAt(i);
    if (c && TypeNameOf(*c) == type) {
      ScriptStack::PushObject(L, c);
      return;
    }
  }
  lua_pushnil(L);
}

}  // namespace vexora::detail
