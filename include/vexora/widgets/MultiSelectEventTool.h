#pragma once
// Turns a single-choice Dropdown into a multiple-choice one (one tool per
// dropdown). Its option items, made from the dropdown's item template,
// carry a MultiSelectDropdownToggleTool each; option 0 is the select-all
// entry "全选". myValues holds the texts of the selected options and
// outlives the open list.
//
// Before the first frame it puts the dropdown in multi-select mode (picking
// an item neither chooses it nor closes the list), makes lookValues the
// same list as myValues, and after a wait of 1 ms (a routine) sets the
// caption to "多选", over the single choice the dropdown shows.

#include <string>
#include <vector>

#include "vexora/collections/MyList.h"
#include "vexora/core/Behaviour.h"
#include "vexora/core/Ref.h"

namespace vexora {

class Dropdown;
class Toggle;

class MultiSelectEventTool : public Behaviour {
 public:
  MyList<std::string> myValues;
  Ref<Dropdown> multiSelectDropdown;
  // After start: &myValues.
  MyList<std::string>* lookValues = nullptr;
  // The option toggles now shown, in the order their items started.
  std::vector<Ref<Toggle>> multiSelectToggle;

  void Start() override;
};

}  // namespace vexora
