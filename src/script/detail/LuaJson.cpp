/*
 * Converts values between the Lua stack and ordered JSON, one recursive walk per direction. ToJson
 * enters ValueToJson, which settles scalars and engine objects itself and hands plain tables to
 * TableToJson, which calls back for its elements one level deeper. PushJson enters Push, which
 * rebuilds tables from arrays and objects. Both walks share one depth limit and report bad input
 * by throwing, which can leave half-built values on the Lua stack, so a caller that catches must
 * restore the top.
 */
#include "script/detail/LuaJson.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "script/detail/LuaSupport.h"
#include "vexora/script/ScriptStack.h"

namespace vexora::detail {
namespace {

// Counted from 0, so tables at depths 0 to 31 convert and one at depth 32 throws. This is also
// what stops a table that contains itself.
constexpr int kMaxDepth = 32;

Json TableToJson(lua_State* L, int idx, const ObjectReferences* refs, int depth);

Json ValueToJson(lua_State* L, int idx, const ObjectReferences* refs, int depth) {
  // Made absolute because the pushes below would shift what a negative index points at.
  idx = lua_absindex(L, idx);
  switch (lua_type(L, idx)) {
    case LUA_TNIL:
    case LUA_TNONE:
      return nullptr;
    case LUA_TBOOLEAN:
      return static_cast<bool>(lua_toboolean(L, idx));
    case LUA_TNUMBER:
      if (lua_isinteger(L, idx)) return static_cast<std::int64_t>(lua_tointeger(L, idx));
      // JSON has no form for NaN or infinity.
      if (double d = lua_tonumber(L, idx); std::isfinite(d)) return d;
      return nullptr;
    case LUA_TSTRING: {
      std::size_t size = 0;
      const char* text = lua_tolstring(L, idx, &size);
      return std::string(text, size);
    }
    case LUA_TTABLE: {
      // The table a script component uses as self goes the way of userdata and becomes a
      // reference; walking it as plain data would copy its fields instead.
      bool is_component = PushSelfHandle(L, idx);
      lua_pop(L, 1);
      if (!is_component) return TableToJson(L, idx, refs, depth);
      [[fallthrough]];
    }
    case LUA_TUSERDATA: {
      if (lua_type(L, idx) == LUA_TUSERDATA) {
        Box* box = ToBox(L, idx);
        if (!box || box->shared) throw std::invalid_argument("a native value cannot be stored in a field");
      }
      if (!refs) throw std::invalid_argument("an object cannot be stored here; declare the field with vexora.Ref");
      return refs->Write(ScriptStack::ToObject(L, idx));
    }
    default:
      throw std::invalid_argument(std::string("a ") + luaL_typename(L, idx) + " cannot be stored in a field");
  }
}

Json TableToJson(lua_State* L, int idx, const ObjectReferences* refs, int depth) {
  if (depth >= kMaxDepth) throw std::invalid_argument("a table nested too deeply (or a cycle) cannot be stored");
  luaL_checkstack(L, 4, "field value");
  // A table counts as a sequence when its keys are exactly the integers 1 to length. {10, 20, 30}
  // has length 3 and count 3 and becomes an array; {10, x = 1} has a text key and becomes an
  // object with "1" and "x". An empty table has 0 and 0, so it becomes an empty array.
  const lua_Integer length = static_cast<lua_Integer>(lua_rawlen(L, idx));
  lua_Integer count = 0;
  bool sequence = true;
  lua_pushnil(L);
  while (lua_next(L, idx)) {
    ++count;
    if (lua_type(L, -2) == LUA_TNUMBER && lua_isinteger(L, -2)) {
      lua_Integer k = lua_tointeger(L, -2);
      if (k < 1 || k > length) sequence = false;
    } else if (lua_type(L, -2) == LUA_TSTRING) {
      sequence = false;
    } else {
      throw std::invalid_argument("a table with a key that is not a text or an integer cannot be stored");
    }
    lua_pop(L, 1);
  }
  if (sequence && count == length) {
    Json out = Json::array();
    for (lua_Integer i = 1; i <= length; ++i) {
      lua_rawgeti(L, idx, i);
      out.push_back(ValueToJson(L, -1, refs, depth + 1));
      lua_pop(L, 1);
    }
    return out;
  }
  std::vector<std::string> names;
  lua_pushnil(L);
  while (lua_next(L, idx)) {
    // The key stays on top because lua_next needs it to go on. It is converted with lua_tostring
    // only when already a text, since converting a number in place would confuse the traversal.
    lua_pop(L, 1);
    if (lua_type(L, -1) == LUA_TSTRING) {
      names.emplace_back(lua_tostring(L, -1));
    } else {
      names.push_back(std::to_string(lua_tointeger(L, -1)));
    }
  }
  // lua_next has no fixed order and ordered_json keeps insertion order, so sorting makes equal
  // tables give equal output.
  std::sort(names.begin(), names.end());
  Json out = Json::object();
  for (const std::string& name : names) {
    // An integer key written as text is read back as that integer.
    lua_pushlstring(L, name.data(), name.size());
    if (lua_rawget(L, idx) == LUA_TNIL) {
      lua_pop(L, 1);
      lua_Integer k = 0;
      try {
        k = std::stoll(name);
      } catch (const std::exception&) {
      }
      lua_rawgeti(L, idx, k);
    }
    out[name] = ValueToJson(L, -1, refs, depth + 1);
    lua_pop(L, 1);
  }
  return out;
}

void Push(lua_State* L, const Json& value, int depth) {
  if (depth >= kMaxDepth) throw std::invalid_argument("a value nested too deeply");
  // One level holds at most its table, a key and a value at a time.
  luaL_checkstack(L, 3, "field value");
  switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
    case Json::value_t::binary:
      lua_pushnil(L);
      return;
    case Json::value_t::boolean:
      lua_pushboolean(L, value.get<bool>());
      return;
    case Json::value_t::number_integer:
      lua_pushinteger(L, value.get<std::int64_t>());
      return;
    case Json::value_t::number_unsigned: {
      auto u = value.get<std::uint64_t>();
      // Lua integers are signed, so a value from 2^63 up is pushed as a float and may lose its low
      // digits.
      if (u <= static_cast<std::uint64_t>(LUA_MAXINTEGER))
        lua_pushinteger(L, static_cast<lua_Integer>(u));
      else
        lua_pushnumber(L, static_cast<lua_Number>(u));
      return;
    }
    case Json::value_t::number_float:
      lua_pushnumber(L, value.get<double>());
      return;
    case Json::value_t::string: {
      const auto& text = value.get_ref<const std::string&>();
      lua_pushlstring(L, text.data(), text.size());
      return;
    }
    case Json::value_t::array: {
      // A null item leaves a gap but still uses up its index: [1, null, 3] sets t[1] and t[3].
      lua_createtable(L, static_cast<int>(value.size()), 0);
      lua_Integer i = 1;
      for (const Json& item : value) {
        Push(L, item, depth + 1);
        lua_rawseti(L, -2, i++);
      }
      return;
    }
    case Json::value_t::object: {
      lua_createtable(L, 0, static_cast<int>(value.size()));
      for (const auto& [key, item] : value.items()) {
        lua_pushlstring(L, key.data(), key.size());
        Push(L, item, depth + 1);
        lua_rawset(L, -3);
      }
      return;
    }
  }
  lua_pushnil(L);
}

}  // namespace

Json ToJson(lua_State* L, int idx, const ObjectReferences* refs) { return ValueToJson(L, idx, refs, 0); }

void PushJson(lua_State* L, const Json& value) { Push(L, value, 0); }

}  // namespace vexora::detail
