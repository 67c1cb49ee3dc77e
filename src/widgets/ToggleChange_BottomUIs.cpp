/*
 * Switches a whole list of objects with the toggle, skipping entries that are gone.
 */
#include "vexora/widgets/ToggleChange_BottomUIs.h"

#include "vexora/core/GameObject.h"

namespace vexora {

void ToggleChange_BottomUIs::OnToggle(bool isOn) {
  for (const Ref<GameObject>& o : Objects)
    if (GameObject* go = o.get()) go->SetActive(isOn);
}

}  // namespace vexora
