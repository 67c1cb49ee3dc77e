// The multi-select tools' field tables and script bindings (module
// "multiselect"):
//   MultiSelectEventTool.Get(gameObject or component) -> the tool, or nil
//   tool.myValues -> { texts of the selected options } (read-only copy)
//   tool:SetValues({ texts })   replaces the selection (shown items follow
//                               when the list opens next)

#include <string>
#include <typeindex>
#include <vector>

#include "widgets/detail/ScriptCallbacks.h"
#include "widgets/detail/WidgetsDeclare.h"
#include "vexora/core/BindingModule.h"
#include "vexora/core/ComponentFields.h"
#include "vexora/core/ScriptDatum.h"
#include "vexora/ui/Dropdown.h"
#include "vexora/ui/Toggle.h"
#include "vexora/widgets/MultiSelectDropdownToggleTool.h"
#include "vexora/widgets/MultiSelectEventTool.h"

namespace vexora::detail {
namespace {

void Values(ScriptCall& c) {
  ScriptDatum list;
  list.type = ScriptType::Table;
  for (const std::string& v : SelfOf<MultiSelectEventTool>(c)->myValues) {
    ScriptDatum d;
    d.type = ScriptType::Text;
    d.text = v;
    list.list.push_back(std::move(d));
  }
  c.PushDatum(list);
}

void SetValues(ScriptCall& c) {
  MultiSelectEventTool* tool = SelfOf<MultiSelectEventTool>(c);
  const ScriptDatum values = c.Datum(2);
  if (values.type != ScriptType::Table) c.Fail(2, "table of texts");
  // Checked whole first: a bad table leaves the selection as it was.
  for (const ScriptDatum& d : values.list)
    if (d.type != ScriptType::Text) c.Fail(2, "table of texts");
  tool->myValues.clear();
  for (const ScriptDatum& d : values.list) tool->myValues.Add(d.text);
}

}  // namespace

void DeclareMultiSelectComponents() {
  if (!ComponentRegistry::Find(std::type_index(typeid(MultiSelectEventTool)))) {
    ComponentRegistry::Register<MultiSelectEventTool>("MultiSelectEventTool")
        .Property(
            "myValues",
            [](const MultiSelectEventTool& t) { return std::vector<std::string>(t.myValues.begin(), t.myValues.end()); },
            [](MultiSelectEventTool& t, std::vector<std::string> v) { t.myValues.assign(v.begin(), v.end()); })
        .Field("multiSelectDropdown", &MultiSelectEventTool::multiSelectDropdown)
        .Field("multiSelectToggle", &MultiSelectEventTool::multiSelectToggle);
  }
  if (!ComponentRegistry::Find(std::type_index(typeid(MultiSelectDropdownToggleTool)))) {
    using Tool = MultiSelectDropdownToggleTool;
    auto b = ComponentRegistry::Register<Tool>("MultiSelectDropdownToggleTool");
    b.Field("multiSelectEventTool", &Tool::multiSelectEventTool)
        .Field("multiSelectToggle", &Tool::multiSelectToggle)
        .Field("multiSelectDropdown", &Tool::multiSelectDropdown);
    // The field's older name, still in stored scenes: read when present,
    // written as null (so it never overrides the current name).
    b.type().fields.push_back(ComponentField{
        "multiSelectDropdownTool", [](const Component&, Json& out, const ObjectReferences&) { out = nullptr; },
        [](Component& c, const Json& in, const ObjectReferences& refs) {
          if (!in.is_null()) fields::Read(in, static_cast<Tool&>(c).multiSelectEventTool, refs);
        }});
  }
}

void DeclareMultiSelectBindings() {
  BindingRegistry::Register("multiselect", 1, [](BindingModule& m) {
    m.Class<MultiSelectEventTool>("MultiSelectEventTool")
        .Function("Get", &GetComponentOf<MultiSelectEventTool>)
        .Field("myValues", &Values, nullptr)
        .Method("SetValues", &SetValues);
  });
}

}  // namespace vexora::detail
