#include "vexora/widgets/ToggleChange_BottomUIs.h"

#include "widgets/detail/OwnToggle.h"
#include "vexora/core/GameObject.h"

namespace vexora {

void ToggleChange_BottomUIs::Awake() {
  token_ = detail::ListenOwnToggle(*this, toggle_, [this](bool on) {
    for (const Ref<GameObject>& o : Objects)
      if (GameObject* go = o.get()) go->SetActive(on);
  });
}

void ToggleChange_BottomUIs::OnDestroy() { detail::StopListening(toggle_, token_); }

}  // namespace vexora
