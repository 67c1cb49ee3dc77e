#pragma once
// Lua values and JSON, for script component fields: defaults, templates
// and clones.

#include <lua.hpp>

#include <nlohmann/json.hpp>

#include "vexora/core/ComponentRegistry.h"

namespace vexora::detail {

using Json = nlohmann::ordered_json;

// The JSON form of the value at `idx`: nil as null, booleans, numbers
// (integers stay integers; a non-finite number becomes null), texts,
// sequences as arrays, other tables as objects with sorted keys, and with
// `refs` engine objects as references. Throws std::invalid_argument for a
// function, a coroutine, a foreign value, a table key that is not a text or
// an integer, a nesting deeper than 32, or an object without `refs`.
Json ToJson(lua_State* L, int idx, const ObjectReferences* refs = nullptr);

// Pushes `value` as a Lua value (null as nil, arrays as sequences).
// Throws std::invalid_argument for a nesting deeper than 32.
void PushJson(lua_State* L, const Json& value);

}  // namespace vexora::detail
