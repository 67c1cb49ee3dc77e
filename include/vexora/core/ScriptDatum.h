#pragma once
// A script value copied out of (or into) a script call: nil, a boolean, a
// number, a text or a table of them. Tables have a list part (elements 1..n,
// n being the table's integer field "n" when it has one, so that nil holes
// count, else its length) and named fields. Functions, objects and other
// values keep only their type.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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
  // Named fields: field_names[i] holds field_values[i] (two vectors, as a
  // pair of an incomplete type cannot be a member).
  std::vector<std::string> field_names;
  std::vector<ScriptDatum> field_values;

  static ScriptDatum Number(double v) {
    ScriptDatum d;
    d.type = ScriptType::Number;
    d.number = v;
    return d;
  }
  void AddField(std::string name, ScriptDatum value) {
    field_names.push_back(std::move(name));
    field_values.push_back(std::move(value));
  }
  // The named field, or nullptr.
  const ScriptDatum* Field(std::string_view name) const {
    for (std::size_t i = 0; i < field_names.size(); ++i)
      if (field_names[i] == name) return &field_values[i];
    return nullptr;
  }
};

}  // namespace vexora
