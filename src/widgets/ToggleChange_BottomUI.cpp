/*
 * Makes one object active exactly when the toggle is on.
 */
#include "vexora/widgets/ToggleChange_BottomUI.h"

#include "vexora/core/GameObject.h"

namespace vexora {

void ToggleChange_BottomUI::OnToggle(bool isOn) {
  if (GameObject* go = Object.get()) go->SetActive(isOn);
}

}  // namespace vexora
