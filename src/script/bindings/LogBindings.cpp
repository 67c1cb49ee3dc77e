// Module "log": the scripts' front to the engine log, as Log is in C++.
//
//   Log.Debug(v, ...), Log.Warning(v, ...), Log.Error(v, ...)
//       each value its own entry, at info, warning and error level
//   Log.Debugs(list), Log.Warnings(list), Log.Errors(list)
//       each element of a sequence its own entry
// Values read as the C++ side writes them: nil "Null", booleans "True" and
// "False", integers in decimal, other numbers in their shortest form (1.0
// is "1"), texts as they are, anything else by tostring.

#include <string>

#include "script/detail/BuiltinBindings.h"
#include "script/detail/LuaSupport.h"
#include "vexora/core/Log.h"
#include "vexora/core/ToText.h"

namespace vexora::detail {
namespace {

std::string Text(lua_State* L, int idx) {
  switch (lua_type(L, idx)) {
    case LUA_TNIL:
    case LUA_TNONE:
      return "Null";
    case LUA_TBOOLEAN:
      return ToText(static_cast<bool>(lua_toboolean(L, idx)));
    case LUA_TNUMBER:
      if (lua_isinteger(L, idx)) return ToText(static_cast<long long>(lua_tointeger(L, idx)));
      return ToText(static_cast<double>(lua_tonumber(L, idx)));
    default: {
      std::size_t size = 0;
      const char* text = luaL_tolstring(L, idx, &size);
      std::string out(text, size);
      lua_pop(L, 1);
      return out;
    }
  }
}

void Write(LogLevel level, const std::string& text) {
  switch (level) {
    case LogLevel::Info: Log::Debug(text); break;
    case LogLevel::Warning: Log::Warning(text); break;
    case LogLevel::Error: Log::Error(text); break;
  }
}

template <LogLevel level>
int Each(lua_State* L) {
  luaL_checkany(L, 1);
  const int n = lua_gettop(L);
  for (int i = 1; i <= n; ++i) Write(level, Text(L, i));
  return 0;
}

template <LogLevel level>
int EachOf(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  const lua_Integer n = luaL_len(L, 1);
  for (lua_Integer i = 1; i <= n; ++i) {
    lua_geti(L, 1, i);
    Write(level, Text(L, -1));
    lua_pop(L, 1);
  }
  return 0;
}

}  // namespace

void DeclareLogBindings(ScriptModuleBuilder& module) {
  module.Class("Log")
      .Function("Debug", &Each<LogLevel::Info>)
      .Function("Warning", &Each<LogLevel::Warning>)
      .Function("Error", &Each<LogLevel::Error>)
      .Function("Debugs", &EachOf<LogLevel::Info>)
      .Function("Warnings", &EachOf<LogLevel::Warning>)
      .Function("Errors", &EachOf<LogLevel::Error>);
}

}  // namespace vexora::detail
