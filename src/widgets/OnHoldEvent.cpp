/*
 * Shows activeObj while the pointer is over this object, switching it on at enter and off at exit.
 * Both handlers go through a Ref, so they do nothing once the component or activeObj is gone.
 */
#include "vexora/widgets/OnHoldEvent.h"

#include "vexora/core/GameObject.h"
#include "vexora/ui/PointerEventData.h"
#include "vexora/utils/UtilsExtendEvents.h"

namespace vexora {

void OnHoldEvent::Awake() {
  Ref<OnHoldEvent> self(this);
  auto show = [self](bool on) {
    if (OnHoldEvent* h = self.get())
      if (GameObject* go = h->activeObj.get()) go->SetActive(on);
  };
  UtilsExtend::OnEvent(*gameObject(), EventTriggerType::PointerEnter, [show](PointerEventData&) { show(true); });
  UtilsExtend::OnEvent(*gameObject(), EventTriggerType::PointerExit, [show](PointerEventData&) { show(false); });
}

}  // namespace vexora
