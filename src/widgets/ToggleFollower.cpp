/*
 * Subscribes in Awake to the Toggle on the same object and hands its changes to OnToggle.
 * OnDestroy removes the handler by its token, where 0 means that none is held.
 */
#include "vexora/widgets/ToggleFollower.h"

#include "vexora/core/GameObject.h"
#include "vexora/core/Logger.h"
#include "vexora/ui/Toggle.h"

namespace vexora {

void ToggleFollower::Awake() {
  Toggle* t = GetComponent<Toggle>();
  toggle_ = t;
  if (!t) {
    Logger::Error("'" + gameObject()->name() + "' has no Toggle to follow");
    return;
  }
  Ref<ToggleFollower> self(this);
  token_ = t->onValueChanged.Add([self](bool isOn) {
    if (ToggleFollower* f = self.get()) f->OnToggle(isOn);
  });
}

void ToggleFollower::OnDestroy() {
  if (Toggle* t = toggle_.get(); t && token_) t->onValueChanged.Remove(token_);
  token_ = 0;
  toggle_ = nullptr;
}

}  // namespace vexora
