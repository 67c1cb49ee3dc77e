// UtilsExtend's sprite and collection helpers for the scripts (module
// "utils"). Lists and maps are plain script tables of plain values.
//
//   AllSprite(atlas [, name]) -> one result per sprite slot (nil for empty ones)
//   Count(table) -> number of entries
//   CutArray(list, start, count) -> list (start counts from 0, as in C++)
//   GetValue(map, key) -> the value, or nil

#include <string>

#include "utils/detail/ScriptArgs.h"
#include "vexora/assets/Sprite.h"
#include "vexora/render/SpriteAtlas.h"
#include "vexora/utils/UtilsExtendSequences.h"

namespace vexora::detail {
namespace {

ScriptDatum TableAt(ScriptCall& c, int index) {
  if (c.TypeOf(index) != ScriptType::Table) c.Fail(index, "table");
  return c.Datum(index);
}

void AllSprite(ScriptCall& c) {
  const auto& atlas = TypedAt<SpriteAtlas>(c, 1, "SpriteAtlas");
  for (Sprite* s : UtilsExtend::AllSprite(atlas, c.IsNil(2) ? std::string_view() : c.Text(2))) c.PushObject(s);
}
void Count(ScriptCall& c) {
  const ScriptDatum t = TableAt(c, 1);
  c.PushInteger(UtilsExtend::Count(t.list) + UtilsExtend::Count(t.field_names));
}
void CutArray(ScriptCall& c) {
  const ScriptDatum t = TableAt(c, 1);
  ScriptDatum out;
  out.type = ScriptType::Table;
  out.list = UtilsExtend::CutArray(t.list, c.Int32(2), c.Int32(3));
  c.PushDatum(out);
}
void GetValue(ScriptCall& c) {
  const ScriptDatum t = TableAt(c, 1);
  if (c.TypeOf(2) == ScriptType::Integer) {
    const std::int64_t i = c.Integer(2);
    if (i >= 1 && static_cast<std::size_t>(i) <= t.list.size()) return c.PushDatum(t.list[static_cast<std::size_t>(i - 1)]);
    return c.PushNil();
  }
  const ScriptDatum* v = t.Field(c.Text(2));
  if (v)
    c.PushDatum(*v);
  else
    c.PushNil();
}

}  // namespace

void DeclareUtilsSequenceBindings(BindingModule& module) {
  module.Class("UtilsExtend")
      .Function("AllSprite", &AllSprite)
      .Function("Count", &Count)
      .Function("CutArray", &CutArray)
      .Function("GetValue", &GetValue);
}

}  // namespace vexora::detail
