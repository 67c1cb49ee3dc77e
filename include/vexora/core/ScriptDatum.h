#pragma once
// A script value copied out of (or into) a script call: nil, a boolean, a
// number, a text or a table of them. Tables have a list part (elements 1..n,
// n being the table's integer field "n" when it has one, so that nil holes
// count, else its length) and named fields. Functions, objects and other
// values keep only their type.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vexora {

enum class ScriptType : std::uint8_t { Nil, Boolean, Integer, Number, Text, Table, Function, Object, Other };

struct ScriptDatum {
  ScriptType type = ScriptType::Nil;
  bool boolean = false;
  std::int64_t integer = 0;
  double number = 0;  // also set for integers
  std::string text;
  std::vector<ScriptDatum> list;
  std::vector<std::pair<std::string, ScriptDatum>> fields;

  static ScriptDatum Number(double v) {
    ScriptDatum d;
    d.type = ScriptType::Number;
    d.number = v;
    return d;
  }
  // The named field, or nullptr.
  const ScriptDatum* Field(std::string_view name) const {
    for (const auto& [key, value] : fields)
      if (key == name) return &value;
    return nullptr;
  }
};

}  // namespace vexora
