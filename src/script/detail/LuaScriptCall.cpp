/*
 * Lets native bindings read a script call's arguments and push its results, and lets native code
 * call script functions back. A Lua closure made by PushBinding enters CallBinding, which wraps
 * the stack in a LuaScriptCall, runs the binding and returns the number of values it pushed. That
 * count is the shared state to respect: a push through the class adds one stack slot and one to
 * pushed_, and argumentCount subtracts it again. In the other direction, LuaFunction uses the same
 * class to push the arguments of a script function and reads its result into a ScriptDatum.
 */
#include "script/detail/LuaScriptCall.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "script/detail/LuaSupport.h"
#include "vexora/script/ScriptCallback.h"
#include "vexora/script/ScriptStack.h"

namespace vexora::detail {
namespace {

ScriptType TypeAt(lua_State* L, int index);

// A function's result at the top of the stack, without walking tables (no
// Lua error can be raised here, outside the protected call).
ScriptDatum ResultAt(lua_State* L) {
  // The conversions follow the type found by TypeAt, so lua_tolstring runs only on real strings
  // and never rewrites a number in place. A table, function or object result comes back with its
  // type set and no contents.
  ScriptDatum d;
  d.type = TypeAt(L, -1);
  switch (d.type) {
    case ScriptType::Boolean: d.boolean = lua_toboolean(L, -1) != 0; break;
    case ScriptType::Integer:
      d.integer = lua_tointeger(L, -1);
      d.number = static_cast<double>(d.integer);
      break;
    case ScriptType::Number: d.number = lua_tonumber(L, -1); break;
    case ScriptType::Text: {
      std::size_t size = 0;
      const char* text = lua_tolstring(L, -1, &size);
      d.text.assign(text, size);
      break;
    }
    default: break;
  }
  return d;
}

// A script function kept by a module's bindings.
class LuaFunction final : public ScriptFunctionRef::Target {
 public:
  explicit LuaFunction(ScriptCallback callback) : callback_(std::move(callback)) {}
  bool Call(const std::function<void(ScriptCall&)>& push) const override { return Call(push, {}); }
  bool Call(const std::function<void(ScriptCall&)>& push,
            const std::function<void(const ScriptDatum&)>& read) const override {
    // An empty `push` means a call without arguments. Otherwise the count comes from the
    // LuaScriptCall, so `push` has to add its values through that object and not on the raw stack.
    const auto arguments = [&push](lua_State* S) {
      if (!push) return 0;
      LuaScriptCall args(S);
      push(args);
      return args.pushed();
    };
    if (!read) return callback_.Call(arguments);
    return callback_.Call(arguments, [&read](lua_State* S) { read(ResultAt(S)); });
  }

 private:
  ScriptCallback callback_;
};

// Bounds the recursion of DatumAt, so a table that contains itself ends in a script error instead
// of endless recursion. The outermost table is depth 0, which allows 16 nested levels; the 17th
// raises.
constexpr int kMaxDatumDepth = 16;

ScriptType TypeAt(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TNONE:
    case LUA_TNIL: return ScriptType::Nil;
    case LUA_TBOOLEAN: return ScriptType::Boolean;
    // The number's stored subtype decides, not its value: 3 is Integer while 3.0 is Number. A
    // numeric string such as "3" is Text.
    case LUA_TNUMBER: return lua_isinteger(L, index) ? ScriptType::Integer : ScriptType::Number;
    case LUA_TSTRING: return ScriptType::Text;
    case LUA_TTABLE: return ScriptStack::ToObject(L, index) ? ScriptType::Object : ScriptType::Table;
    case LUA_TFUNCTION: return ScriptType::Function;
    case LUA_TUSERDATA: return ToBox(L, index) ? ScriptType::Object : ScriptType::Other;
    default: return ScriptType::Other;
  }
}

ScriptDatum DatumAt(lua_State* L, int index, int depth) {
  // The table branch pushes values while it still reads from `index`, so a relative index would
  // drift to another slot.
  index = lua_absindex(L, index);
  ScriptDatum d;
  d.type = TypeAt(L, index);
  switch (d.type) {
    case ScriptType::Boolean: d.boolean = lua_toboolean(L, index) != 0; break;
    case ScriptType::Integer:
      d.integer = lua_tointeger(L, index);
      d.number = static_cast<double>(d.integer);
      break;
    case ScriptType::Number: d.number = lua_tonumber(L, index); break;
    case ScriptType::Text: {
      std::size_t size = 0;
      const char* text = lua_tolstring(L, index, &size);
      d.text.assign(text, size);
      break;
    }
    case ScriptType::Table: {
      if (depth >= kMaxDatumDepth) luaL_error(L, "a table nested more than %d levels deep", kMaxDatumDepth);
      lua_Integer n = 0;
      // An integer field "n" sets the list length, so the result of table.pack(nil, 5) gives a
      // list of two with Nil first. Without it the raw length is used, which need not count past a
      // nil.
      if (lua_getfield(L, index, "n") == LUA_TNUMBER && lua_isinteger(L, -1))
        n = lua_tointeger(L, -1);
      else
        n = static_cast<lua_Integer>(lua_rawlen(L, index));
      lua_pop(L, 1);
      for (lua_Integer i = 1; i <= n; ++i) {
        lua_rawgeti(L, index, i);
        d.list.push_back(DatumAt(L, -1, depth + 1));
        lua_pop(L, 1);
      }
      lua_pushnil(L);
      while (lua_next(L, index)) {
        // Only string keys become fields. The type test also keeps lua_tolstring away from numeric
        // keys: it would turn them into strings in place and confuse lua_next.
        if (lua_type(L, -2) == LUA_TSTRING) {
          std::size_t size = 0;
          const char* key = lua_tolstring(L, -2, &size);
          d.AddField(std::string(key, size), DatumAt(L, -1, depth + 1));
        }
        // Pops the value but leaves the key, which lua_next needs to find the next entry.
        lua_pop(L, 1);
      }
      break;
    }
    default: break;
  }
  return d;
}

void PushDatumOn(lua_State* L, const ScriptDatum& d) {
  switch (d.type) {
    case ScriptType::Boolean: lua_pushboolean(L, d.boolean); return;
    case ScriptType::Integer: lua_pushinteger(L, d.integer); return;
    case ScriptType::Number: lua_pushnumber(L, d.number); return;
    case ScriptType::Text: lua_pushlstring(L, d.text.data(), d.text.size()); return;
    case ScriptType::Table:
      lua_createtable(L, static_cast<int>(d.list.size()), static_cast<int>(d.field_names.size()));
      for (std::size_t i = 0; i < d.list.size(); ++i) {
        PushDatumOn(L, d.list[i]);
        // List positions shift by one: d.list[0] becomes t[1]. lua_rawseti pops the item, so the
        // new table is back on top for the next round.
        lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
      }
      for (std::size_t i = 0; i < d.field_names.size(); ++i) {
        // Names and values are paired by position, so field_values must be at least as long as
        // field_names.
        PushDatumOn(L, d.field_values[i]);
        lua_setfield(L, -2, d.field_names[i].c_str());
      }
      return;
    // Objects, functions and other types have no value to rebuild here and arrive in the script as
    // nil.
    default: lua_pushnil(L); return;
  }
}

int CallBinding(lua_State* L) {
  ScriptBinding binding = nullptr;
  // The upvalue holds the bytes of the function pointer, stored by PushBinding. Copying them
  // avoids a cast between function and object pointers.
  std::memcpy(&binding, lua_touserdata(L, lua_upvalueindex(1)), sizeof binding);
  std::string error;
  try {
    LuaScriptCall call(L);
    binding(call);
    return call.pushed();
  } catch (const std::exception& e) {
    // The message is copied out because `e` ends with the handler, and the error is raised after
    // it.
    error = e.what();
  }
  return RaiseWithWhere(L, error);
}

}  // namespace

void PushBinding(lua_State* L, ScriptBinding binding) {
  void* slot = lua_newuserdatauv(L, sizeof binding, 0);
  std::memcpy(slot, &binding, sizeof binding);
  lua_pushcclosure(L, &CallBinding, 1);
}

int LuaScriptCall::argumentCount() const { return lua_gettop(L_) - pushed_; }
// A missing argument counts as nil. Indices are plain stack slots, so optional arguments have to
// be read before anything is pushed: with two arguments and one result pushed, index 3 is that
// result.
bool LuaScriptCall::IsNil(int index) const { return lua_isnoneornil(L_, index); }
std::int32_t LuaScriptCall::Int32(int index) { return ScriptStack::CheckInt32(L_, index); }
std::int64_t LuaScriptCall::Integer(int index) { return luaL_checkinteger(L_, index); }
double LuaScriptCall::Number(int index) { return luaL_checknumber(L_, index); }
// Follows Lua truth and raises nothing: nil, false and a missing argument are false, while 0 and
// "" are true.
bool LuaScriptCall::Boolean(int index) { return lua_toboolean(L_, index) != 0; }

std::string_view LuaScriptCall::Text(int index) {
  std::size_t size = 0;
  // The view points into memory owned by Lua and holds only while the string stays reachable, for
  // instance in its argument slot. A number is converted in place, so TypeOf reports Text for that
  // slot afterwards.
  const char* text = luaL_checklstring(L_, index, &size);
  return {text, size};
}

std::span<const std::uint8_t> LuaScriptCall::Bytes(int index) { return ScriptStack::CheckBytes(L_, index); }
Object* LuaScriptCall::ObjectAt(int index) { return ScriptStack::ToObject(L_, index); }
std::shared_ptr<void> LuaScriptCall::SharedAt(int index, std::type_index type) {
  return ScriptStack::SharedAt(L_, index, type);
}

ScriptFunctionRef LuaScriptCall::Function(int index, std::string where) {
  ScriptCallback callback = ScriptCallback::From(L_, index, std::move(where));
  if (!callback) return {};
  return ScriptFunctionRef(std::make_shared<LuaFunction>(std::move(callback)));
}

void LuaScriptCall::Fail(int index, const char* expected) { ScriptStack::CheckFailed(L_, index, expected); }
void LuaScriptCall::ArgumentError(int index, const char* message) {
  luaL_argerror(L_, index, message);
  std::abort();  // not reached: luaL_argerror raises
}
ScriptType LuaScriptCall::TypeOf(int index) const { return TypeAt(L_, index); }
ScriptDatum LuaScriptCall::Datum(int index) { return DatumAt(L_, index, 0); }
void LuaScriptCall::PushDatum(const ScriptDatum& value) {
  // A table counts as one pushed value, however many items it holds.
  PushDatumOn(L_, value);
  ++pushed_;
}

void LuaScriptCall::PushNil() {
  lua_pushnil(L_);
  ++pushed_;
}
void LuaScriptCall::PushInteger(std::int64_t value) {
  lua_pushinteger(L_, value);
  ++pushed_;
}
void LuaScriptCall::PushNumber(double value) {
  lua_pushnumber(L_, value);
  ++pushed_;
}
void LuaScriptCall::PushBoolean(bool value) {
  lua_pushboolean(L_, value);
  ++pushed_;
}
void LuaScriptCall::PushText(std::string_view text) {
  lua_pushlstring(L_, text.data(), text.size());
  ++pushed_;
}
void LuaScriptCall::PushBytes(std::span<const std::uint8_t> bytes) {
  ScriptStack::PushBytes(L_, bytes);
  ++pushed_;
}
void LuaScriptCall::PushObject(Object* object, std::string_view className) {
  ScriptStack::PushObject(L_, object, className);
  ++pushed_;
}
void LuaScriptCall::PushShared(std::shared_ptr<void> value, std::type_index type, std::string_view className) {
  ScriptStack::PushShared(L_, std::move(value), type, className);
  ++pushed_;
}

}  // namespace vexora::detail
