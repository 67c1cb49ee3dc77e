#pragma once
// One option item of a multi-select dropdown (on the item template, so one
// per shown option; see MultiSelectEventTool).
//
// Before its first frame the item reads its label (the Text of the toggle's
// child "Label"); the template item itself ("Toggle") does nothing. The
// select-all item "全选" is on exactly when every option from index 1 is in
// myValues; any other item is on exactly when myValues holds its label.
// These states are set before the item's handler is registered. Then:
//   select-all changed to v: every other shown option is set to v;
//   option on:  its label is added to myValues, and select-all turns on when
//               no shown option after it is off;
//   option off: its label is removed, and select-all turns off.
// Changes made by these handlers run with isNoTriggerValueChanged set, so
// they update myValues but do not cascade further.

#include <string>

#include "vexora/core/Behaviour.h"
#include "vexora/core/Event.h"
#include "vexora/core/Ref.h"

namespace vexora {

class Dropdown;
class MultiSelectEventTool;
class Toggle;

class MultiSelectDropdownToggleTool : public Behaviour {
 public:
  static constexpr const char* kSelectAll = "全选";

  // Stored scenes may name this field multiSelectDropdownTool.
  Ref<MultiSelectEventTool> multiSelectEventTool;
  Ref<Toggle> multiSelectToggle;
  Ref<Dropdown> multiSelectDropdown;
  // The handlers are being driven by code and must not cascade; one flag
  // for every multi-select dropdown.
  static bool isNoTriggerValueChanged;

  void Start() override;
  void OnDestroy() override;

 private:
  void OnSelectAll(bool v);
  void OnOption(bool v);

  EventToken token_ = 0;
};

}  // namespace vexora
