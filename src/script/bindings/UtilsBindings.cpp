// Module "utils": the number and text formatting helpers of UtilsExtend
// and NumberToChinese, as the interface's texts need them.
//
//   UtilsExtend.NumShow(n), NumShowChinese(n), NumStringDotLeft(text [, left]),
//   DotLeft(x [, leftDot]), NumSplit(n or text), NumNagtive(n, plus [, nagtive]),
//   SingleNumberToChinese(n), MultiNumberToChinese(n), Format(list [, format]),
//   replaceAllDigt(text), FindDigit(text), StringSplitByGap(text [, gap]),
//   GapLine(text [, gap]), ColorText(text, color), FontSize(text, size),
//   ColorToHex({r=, g=, b=, a=}), HexToColor(hex) -> {r=, g=, b=, a=}
//   NumberToChinese.Convert(x)
// Whole numbers take the integer forms, other numbers the floating ones;
// what throws in C++ raises the same message as a script error.

#include <string>
#include <vector>

#include "script/detail/BuiltinBindings.h"
#include "script/detail/LuaSupport.h"
#include "vexora/script/ScriptStack.h"
#include "vexora/utils/NumberToChinese.h"
#include "vexora/utils/UtilsExtendFormat.h"

namespace vexora::detail {
namespace {

// Makes number, text and colour formatting helpers callable from Lua. Each binding checks and
// converts its arguments, calls one C++ helper and pushes what it returns, in most cases as a
// string through Result. Where a helper has several overloads, the Lua type of the argument picks
// one. Text arguments are views into memory that Lua owns, so they hold only while the value stays
// on the stack and must be copied to outlive the call.
std::string_view CheckText(lua_State* L, int idx) {
  std::size_t size = 0;
  const char* text = luaL_checklstring(L, idx, &size);
  return {text, size};
}

// The fallback is returned as a view, so it must outlive the caller's use of it; string literals
// do.
std::string_view OptText(lua_State* L, int idx, std::string_view fallback) {
  return lua_isnoneornil(L, idx) ? fallback : CheckText(L, idx);
}

// Only an absent or nil argument takes the fallback. A value of the wrong type still goes through
// CheckInt32.
int OptInt(lua_State* L, int idx, int fallback) {
  return lua_isnoneornil(L, idx) ? fallback : ScriptStack::CheckInt32(L, idx);
}

// Returns the count of pushed values, so a binding can end with return Result(...).
int Result(lua_State* L, const std::string& text) {
  lua_pushlstring(L, text.data(), text.size());
  return 1;
}

int NumShow(lua_State* L) {
  // luaL_checkinteger also takes a float with a whole value, so 3.0 is read as 3, while 2.5 raises
  // an error.
  return Result(L, UtilsExtend::NumShow(static_cast<std::int64_t>(luaL_checkinteger(L, 1))));
}
int NumShowChinese(lua_State* L) {
  return Result(L, UtilsExtend::NumShowChinese(static_cast<std::int64_t>(luaL_checkinteger(L, 1))));
}
int NumStringDotLeft(lua_State* L) {
  std::string num = lua_type(L, 1) == LUA_TNUMBER ? std::string(luaL_tolstring(L, 1, nullptr)) : std::string(CheckText(L, 1));
  return Result(L, UtilsExtend::NumStringDotLeft(num, OptInt(L, 2, 1)));
}
int DotLeft(lua_State* L) { return Result(L, UtilsExtend::DotLeft(luaL_checknumber(L, 1), OptInt(L, 2, 2))); }
int NumSplit(lua_State* L) {
  // Tests for the string type itself, so "1234567" takes the text overload even though Lua could
  // convert it to a number. Other arguments must have an integer value.
  if (lua_type(L, 1) == LUA_TSTRING) return Result(L, UtilsExtend::NumSplit(CheckText(L, 1)));
  return Result(L, UtilsExtend::NumSplit(static_cast<std::int64_t>(luaL_checkinteger(L, 1))));
}
int NumNagtive(lua_State* L) {
  const auto num = static_cast<std::int64_t>(luaL_checkinteger(L, 1));
  // The second argument is required; the third may be left out.
  return Result(L, UtilsExtend::NumNagtive(num, CheckText(L, 2), OptText(L, 3, "")));
}
int SingleNumberToChinese(lua_State* L) {
  return Result(L, UtilsExtend::SingleNumberToChinese(ScriptStack::CheckInt32(L, 1)));
}
int MultiNumberToChinese(lua_State* L) {
  // What counts is how Lua stores the number, not its value: 3 takes the integer overload, while
  // 3.0 takes the floating one. A numeric string such as "3" also goes to the floating one.
  if (lua_isinteger(L, 1))
    return Result(L, UtilsExtend::MultiNumberToChinese(static_cast<std::int64_t>(lua_tointeger(L, 1))));
  return Result(L, UtilsExtend::MultiNumberToChinese(static_cast<double>(luaL_checknumber(L, 1))));
}

// The list's elements 1..n (n from list.n when given, so that nil holes
// count), each as a FormatItem.
int Format(lua_State* L) {
  const std::string_view separator = OptText(L, 2, ",");
  // An explicit nil list has its own overload. Calling with no argument at all is not nil to
  // lua_isnil and fails the table check below.
  if (lua_isnil(L, 1)) return Result(L, UtilsExtend::Format(nullptr, separator));
  luaL_checktype(L, 1, LUA_TTABLE);
  lua_Integer n = 0;
  // Only an integer n is used; 3.0 or a text falls back to the raw length. With {n=3, 1, nil, "a"}
  // three items are read, the middle one empty, where the raw length of a table with holes may
  // stop at 1.
  if (lua_getfield(L, 1, "n") == LUA_TNUMBER && lua_isinteger(L, -1))
    n = lua_tointeger(L, -1);
  else
    n = static_cast<lua_Integer>(lua_rawlen(L, 1));
  lua_pop(L, 1);
  std::vector<UtilsExtend::FormatItem> items;
  for (lua_Integer i = 1; i <= n; ++i) {
    // Pushes element i and returns its type, so each pass must end with the pop below to keep the
    // stack level.
    switch (lua_rawgeti(L, 1, i)) {
      // A nil still adds an item, which keeps later elements at their positions.
      case LUA_TNIL: items.emplace_back(std::monostate{}); break;
      case LUA_TBOOLEAN: items.emplace_back(lua_toboolean(L, -1) != 0); break;
      case LUA_TNUMBER:
        // Integers and floats stay apart, so 1 and 1.0 reach the formatter as different item
        // types.
        if (lua_isinteger(L, -1))
          items.emplace_back(static_cast<std::int64_t>(lua_tointeger(L, -1)));
        else
          items.emplace_back(static_cast<double>(lua_tonumber(L, -1)));
        break;
      // The item holds its own copy of the text, so it does not depend on Lua's string after the
      // pop.
      case LUA_TSTRING: items.emplace_back(std::string(lua_tostring(L, -1))); break;
      default: return luaL_argerror(L, 1, "Format takes nil, booleans, numbers and texts");
    }
    lua_pop(L, 1);
  }
  return Result(L, UtilsExtend::Format(items, separator));
}

int ReplaceAllDigt(lua_State* L) { return Result(L, UtilsExtend::replaceAllDigt(CheckText(L, 1))); }
// Pushes an integer, so it does not go through Result.
int FindDigit(lua_State* L) {
  lua_pushinteger(L, UtilsExtend::FindDigit(CheckText(L, 1)));
  return 1;
}
// The gap is 50 when left out; GapLine below uses 2.
int StringSplitByGap(lua_State* L) { return Result(L, UtilsExtend::StringSplitByGap(CheckText(L, 1), OptInt(L, 2, 50))); }
int GapLine(lua_State* L) { return Result(L, UtilsExtend::GapLine(CheckText(L, 1), OptInt(L, 2, 2))); }
int ColorText(lua_State* L) { return Result(L, UtilsExtend::ColorText(CheckText(L, 1), CheckText(L, 2))); }
int FontSize(lua_State* L) { return Result(L, UtilsExtend::FontSize(CheckText(L, 1), ScriptStack::CheckInt32(L, 2))); }

int ColorToHex(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  // Channels left out keep these defaults: {r=1} becomes (1, 0, 0, 1), black for missing colour
  // and full alpha.
  float c[4] = {0, 0, 0, 1};
  const char* names[4] = {"r", "g", "b", "a"};
  for (int i = 0; i < 4; ++i) {
    lua_getfield(L, 1, names[i]);
    // Without the nil test a missing channel would raise an error instead of keeping its default.
    if (!lua_isnil(L, -1)) c[i] = static_cast<float>(luaL_checknumber(L, -1));
    lua_pop(L, 1);
  }
  return Result(L, UtilsExtend::ColorToHex(Color(c[0], c[1], c[2], c[3])));
}

// Returns a table with the field names ColorToHex reads, so its result can be passed straight
// back. Channels are copied as the Color holds them, without scaling.
int HexToColor(lua_State* L) {
  Color color = UtilsExtend::HexToColor(CheckText(L, 1));
  lua_createtable(L, 0, 4);
  const float c[4] = {color.r, color.g, color.b, color.a};
  const char* names[4] = {"r", "g", "b", "a"};
  for (int i = 0; i < 4; ++i) {
    lua_pushnumber(L, c[i]);
    lua_setfield(L, -2, names[i]);
  }
  return 1;
}

// Integers and fractions alike arrive as a floating number, so unlike MultiNumberToChinese there
// is no choice of overload.
int Convert(lua_State* L) { return Result(L, NumberToChinese::Convert(luaL_checknumber(L, 1))); }

}  // namespace

void DeclareUtilsBindings(ScriptModuleBuilder& module) {
  // The names given here are what scripts call, and their case counts: replaceAllDigt starts with
  // a small letter although its C++ binding does not.
  module.Class("UtilsExtend")
      .Function("NumShow", &NumShow)
      .Function("NumShowChinese", &NumShowChinese)
      .Function("NumStringDotLeft", &NumStringDotLeft)
      .Function("DotLeft", &DotLeft)
      .Function("NumSplit", &NumSplit)
      .Function("NumNagtive", &NumNagtive)
      .Function("SingleNumberToChinese", &SingleNumberToChinese)
      .Function("MultiNumberToChinese", &MultiNumberToChinese)
      .Function("Format", &Format)
      .Function("replaceAllDigt", &ReplaceAllDigt)
      .Function("FindDigit", &FindDigit)
      .Function("StringSplitByGap", &StringSplitByGap)
      .Function("GapLine", &GapLine)
      .Function("ColorText", &ColorText)
      .Function("FontSize", &FontSize)
      .Function("ColorToHex", &ColorToHex)
      .Function("HexToColor", &HexToColor);
  module.Class("NumberToChinese").Function("Convert", &Convert);
}

}  // namespace vexora::detail
