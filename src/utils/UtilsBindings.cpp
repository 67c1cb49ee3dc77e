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
//   TaskHelper: see utils/detail/TaskHelperBindings.h
// Whole numbers take the integer forms, other numbers the floating ones;
// what throws in C++ raises the same message as a script error.
// The geometry, event, scene-tree, interface-tween, sequence and skeleton
// themes declare their members in their own files (Utils*Bindings.cpp).

#include "vexora/utils/UtilsBindings.h"

#include <optional>
#include <string>
#include <vector>

#include "utils/detail/ScriptArgs.h"
#include "utils/detail/TaskHelperBindings.h"
#include "vexora/core/BindingModule.h"
#include "vexora/utils/NumberToChinese.h"
#include "vexora/utils/UtilsExtendFormat.h"

namespace vexora {
namespace {

using Text = std::string_view;
using OptInt = std::optional<std::int32_t>;

std::string NumShow(std::int64_t n) { return UtilsExtend::NumShow(n); }
std::string NumShowChinese(std::int64_t n) { return UtilsExtend::NumShowChinese(n); }
std::string NumStringDotLeft(Text num, OptInt left) { return UtilsExtend::NumStringDotLeft(num, left.value_or(1)); }
std::string DotLeft(double x, OptInt left) { return UtilsExtend::DotLeft(x, left.value_or(2)); }
std::string NumNagtive(std::int64_t n, Text plus, std::optional<Text> nagtive) {
  return UtilsExtend::NumNagtive(n, plus, nagtive.value_or(""));
}
std::string SingleNumberToChinese(std::int32_t n) { return UtilsExtend::SingleNumberToChinese(n); }
std::string ReplaceAllDigt(Text t) { return UtilsExtend::replaceAllDigt(t); }
std::int32_t FindDigit(Text t) { return UtilsExtend::FindDigit(t); }
std::string StringSplitByGap(Text t, OptInt gap) { return UtilsExtend::StringSplitByGap(t, gap.value_or(50)); }
std::string GapLine(Text t, OptInt gap) { return UtilsExtend::GapLine(t, gap.value_or(2)); }
std::string ColorText(Text t, Text color) { return UtilsExtend::ColorText(t, color); }
std::string FontSize(Text t, std::int32_t size) { return UtilsExtend::FontSize(t, size); }
std::string Convert(double x) { return NumberToChinese::Convert(x); }

// A text splits as digits; a number as a whole number.
void NumSplit(ScriptCall& c) {
  if (c.TypeOf(1) == ScriptType::Text)
    c.PushText(UtilsExtend::NumSplit(c.Text(1)));
  else
    c.PushText(UtilsExtend::NumSplit(c.Integer(1)));
}

void MultiNumberToChinese(ScriptCall& c) {
  if (c.TypeOf(1) == ScriptType::Integer)
    c.PushText(UtilsExtend::MultiNumberToChinese(c.Integer(1)));
  else
    c.PushText(UtilsExtend::MultiNumberToChinese(c.Number(1)));
}

// The list's elements 1..n (n from list.n when given, so that nil holes
// count), each as a FormatItem.
void Format(ScriptCall& c) {
  const std::string separator = c.IsNil(2) ? std::string(",") : std::string(c.Text(2));
  if (c.IsNil(1)) return c.PushText(UtilsExtend::Format(nullptr, separator));
  if (c.TypeOf(1) != ScriptType::Table) c.Fail(1, "table");
  const ScriptDatum list = c.Datum(1);
  std::vector<UtilsExtend::FormatItem> items;
  for (const ScriptDatum& d : list.list) {
    switch (d.type) {
      case ScriptType::Nil: items.emplace_back(std::monostate{}); break;
      case ScriptType::Boolean: items.emplace_back(d.boolean); break;
      case ScriptType::Integer: items.emplace_back(d.integer); break;
      case ScriptType::Number: items.emplace_back(d.number); break;
      case ScriptType::Text: items.emplace_back(d.text); break;
      default: c.ArgumentError(1, "Format takes nil, booleans, numbers and texts");
    }
  }
  c.PushText(UtilsExtend::Format(items, separator));
}

void ColorToHex(ScriptCall& c) {
  if (c.TypeOf(1) != ScriptType::Table) c.Fail(1, "table");
  const ScriptDatum table = c.Datum(1);
  float rgba[4] = {0, 0, 0, 1};
  const char* names[4] = {"r", "g", "b", "a"};
  for (int i = 0; i < 4; ++i) {
    const ScriptDatum* d = table.Field(names[i]);
    if (!d || d->type == ScriptType::Nil) continue;
    if (d->type != ScriptType::Integer && d->type != ScriptType::Number)
      c.ArgumentError(1, "colour components must be numbers");
    rgba[i] = static_cast<float>(d->number);
  }
  c.PushText(UtilsExtend::ColorToHex(Color(rgba[0], rgba[1], rgba[2], rgba[3])));
}

void HexToColor(ScriptCall& c) {
  const Color color = UtilsExtend::HexToColor(c.Text(1));
  ScriptDatum table;
  table.type = ScriptType::Table;
  const float rgba[4] = {color.r, color.g, color.b, color.a};
  const char* names[4] = {"r", "g", "b", "a"};
  for (int i = 0; i < 4; ++i) table.AddField(names[i], ScriptDatum::Number(rgba[i]));
  c.PushDatum(table);
}

void Declare(BindingModule& module) {
  module.Class("UtilsExtend")
      .Function<&NumShow>("NumShow")
      .Function<&NumShowChinese>("NumShowChinese")
      .Function<&NumStringDotLeft>("NumStringDotLeft")
      .Function<&DotLeft>("DotLeft")
      .Function("NumSplit", &NumSplit)
      .Function<&NumNagtive>("NumNagtive")
      .Function<&SingleNumberToChinese>("SingleNumberToChinese")
      .Function("MultiNumberToChinese", &MultiNumberToChinese)
      .Function("Format", &Format)
      .Function<&ReplaceAllDigt>("replaceAllDigt")
      .Function<&FindDigit>("FindDigit")
      .Function<&StringSplitByGap>("StringSplitByGap")
      .Function<&GapLine>("GapLine")
      .Function<&ColorText>("ColorText")
      .Function<&FontSize>("FontSize")
      .Function("ColorToHex", &ColorToHex)
      .Function("HexToColor", &HexToColor);
  module.Class("NumberToChinese").Function<&Convert>("Convert");
  detail::DeclareTaskHelperBindings(module);
  detail::DeclareUtilsGeometryBindings(module);
  detail::DeclareUtilsEventBindings(module);
  detail::DeclareUtilsSceneTreeBindings(module);
  detail::DeclareUtilsUiTweenBindings(module);
  detail::DeclareUtilsSequenceBindings(module);
  detail::DeclareUtilsSkeletonBindings(module);
}

}  // namespace

void RegisterUtilsBindings() { BindingRegistry::Register("utils", 1, &Declare); }

}  // namespace vexora
