#pragma once
// A value crossing the Android bridge in either direction: an argument of a
// Java call or constructor, a static field, or a call's result. The empty
// alternative is Java's null (and a void result).

#include <cstdint>
#include <string>
#include <variant>

#include "vexora/services/JavaObject.h"

namespace vexora {

using JavaValue =
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string, JavaObject>;

// The value as written in a call's text form: null, true, 42, 42L, 1.5f,
// 1.5, "quoted text" (with \" and \\ escaped), or the object's text.
std::string JavaValueText(const JavaValue& value);

// The object held by `value`, or a null handle when it holds anything else.
JavaObject AsJavaObject(const JavaValue& value);

}  // namespace vexora
