/*
 * Turns a JavaValue variant into literal-like text and takes a Java object back out of one.
 */
#include "vexora/services/JavaValue.h"

#include <type_traits>

#include "vexora/core/ToText.h"

namespace vexora {

std::string JavaValueText(const JavaValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        // With if constexpr the untaken branches are discarded for each alternative, so ToText is
        // not instantiated for monostate or JavaObject.
        if constexpr (std::is_same_v<V, std::monostate>) {
          return "null";
        } else if constexpr (std::is_same_v<V, bool>) {
          return v ? "true" : "false";
        } else if constexpr (std::is_same_v<V, std::int64_t>) {
          return ToText(v) + "L";
        } else if constexpr (std::is_same_v<V, float>) {
          return ToText(v) + "f";
        } else if constexpr (std::is_same_v<V, std::string>) {
          std::string out = "\"";
          for (char c : v) {
            // A quote or backslash gains a backslash in front; line breaks pass unchanged.
            if (c == '"' || c == '\\') out += '\\';
            out += c;
          }
          return out + "\"";
        } else if constexpr (std::is_same_v<V, JavaObject>) {
          return ToString(v);
        } else {
          return ToText(v);
        }
      },
      value);
}

// get_if yields null for another alternative, so a text or number gives a default JavaObject, not
// an exception.
JavaObject AsJavaObject(const JavaValue& value) {
  if (const auto* object = std::get_if<JavaObject>(&value)) return *object;
  return {};
}

}  // namespace vexora
