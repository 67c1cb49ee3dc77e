/*
 * Moves values between C++ and the Lua stack. Engine objects and shared values travel in boxes,
 * except that a script behaviour is pushed as its own Lua table where possible. The Push functions
 * leave one value, the Check functions raise a Lua error on a bad argument, and ToObject and
 * SharedAt answer null instead.
 */
#include "vexora/script/ScriptStack.h"

#include <cstdlib>
#include <limits>
#include <string>

#include "script/detail/LuaRuntime.h"
#include "script/detail/LuaSupport.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Transform.h"
#include "vexora/script/ScriptBehaviour.h"

namespace vexora {

void ScriptStack::PushObject(lua_State* L, Object* object, std::string_view className) {
  if (!object) {
    lua_pushnil(L);
    return;
  }
  if (auto* script = dynamic_cast<ScriptBehaviour*>(object);
      script && detail::LuaRuntime::From(L).PushInstance(L, *script))
    return;
  std::string cls(className);
  if (cls.empty()) {
    // The order matters: an object that is both a Transform and a Component is named Transform.
    if (dynamic_cast<GameObject*>(object))
      cls = "GameObject";
    else if (dynamic_cast<Transform*>(object))
      cls = "Transform";
    else if (dynamic_cast<Component*>(object))
      cls = "Component";
    else
      cls = "Object";
  }
  // One handle per object and class, so that == and table keys work.
  lua_getfield(L, LUA_REGISTRYINDEX, detail::LuaRuntime::kObjectsKey);
  int objects = lua_gettop(L);
  if (lua_getfield(L, objects, cls.c_str()) != LUA_TTABLE) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_newtable(L);
    // Weak values let Lua collect a handle that scripts no longer hold; the next push then finds
    // nil and makes a new box.
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    lua_setfield(L, objects, cls.c_str());
  }
  int cache = lua_gettop(L);
  const lua_Integer id = object->GetInstanceID();
  if (lua_rawgeti(L, cache, id) == LUA_TUSERDATA) {
    // Leaves just the handle. With objects at 3, cache at 4 and the handle at 5, the replace moves
    // the handle to 3 and the settop drops the cache.
    lua_replace(L, objects);
    lua_settop(L, objects);
    return;
  }
  lua_pop(L, 1);
  detail::Box& box = detail::NewBox(L, cls);
  box.object = object;
  lua_pushvalue(L, -1);
  lua_rawseti(L, cache, id);
  lua_replace(L, objects);
  lua_settop(L, objects);
}

Object* ScriptStack::ToObject(lua_State* L, int idx) {
  // Made absolute because pushing the self handle would shift a negative index.
  idx = lua_absindex(L, idx);
  if (lua_type(L, idx) == LUA_TTABLE) {
    detail::PushSelfHandle(L, idx);
    detail::Box* box = detail::ToBox(L, -1);
    Object* object = box ? box->object.get() : nullptr;
    lua_pop(L, 1);
    return object;
  }
  detail::Box* box = detail::ToBox(L, idx);
  return box ? box->object.get() : nullptr;
}

void ScriptStack::PushShared(lua_State* L, std::shared_ptr<void> value, std::type_index type,
                             std::string_view className) {
  if (!value) {
    lua_pushnil(L);
    return;
  }
  detail::Box& box = detail::NewBox(L, className);
  box.shared = std::move(value);
  box.type = type;
}

std::shared_ptr<void> ScriptStack::SharedAt(lua_State* L, int idx, std::type_index type) {
  detail::Box* box = detail::ToBox(L, idx);
  // The type must match exactly; a value pushed as a derived type is not found under its base.
  if (!box || !box->shared || box->type != type) return nullptr;
  return box->shared;
}

void ScriptStack::PushBytes(lua_State* L, std::span<const std::uint8_t> bytes) {
  lua_pushlstring(L, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::span<const std::uint8_t> ScriptStack::CheckBytes(lua_State* L, int idx) {
  // Numbers are refused, since lua_tolstring would turn one into a string in place. The returned
  // span points into Lua's memory and is valid only while the string stays referenced.
  if (lua_type(L, idx) != LUA_TSTRING) luaL_typeerror(L, idx, "string");
  std::size_t size = 0;
  const char* data = lua_tolstring(L, idx, &size);
  return {reinterpret_cast<const std::uint8_t*>(data), size};
}

std::int32_t ScriptStack::CheckInt32(lua_State* L, int idx) {
  lua_Integer value = luaL_checkinteger(L, idx);
  // 2147483648 raises an error here instead of wrapping to a negative number.
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    luaL_argerror(L, idx, "out of the 32-bit integer range");
  return static_cast<std::int32_t>(value);
}

void ScriptStack::CheckFailed(lua_State* L, int idx, const char* expected) {
  idx = lua_absindex(L, idx);
  bool destroyed = false;
  std::string what = "object";
  if (lua_getmetatable(L, idx)) {
    lua_getfield(L, -1, "__name");
    if (lua_type(L, -1) == LUA_TSTRING) what = lua_tostring(L, -1);
    lua_pop(L, 2);
  }
  if (lua_type(L, idx) == LUA_TTABLE) {
    detail::PushSelfHandle(L, idx);
    detail::Box* box = detail::ToBox(L, -1);
    destroyed = box && !box->object.get();
    lua_pop(L, 1);
  } else if (detail::Box* box = detail::ToBox(L, idx); box && !box->shared) {
    destroyed = box->object.get() == nullptr;
  }
  if (destroyed) {
    what = "the " + what + " has been destroyed";
    luaL_argerror(L, idx, what.c_str());
  }
  luaL_typeerror(L, idx, expected);
  std::abort();  // not reached: both raise
}

}  // namespace vexora
