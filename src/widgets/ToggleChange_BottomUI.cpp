#include "vexora/widgets/ToggleChange_BottomUI.h"

#include "widgets/detail/OwnToggle.h"
#include "vexora/core/GameObject.h"

namespace vexora {

void ToggleChange_BottomUI::Awake() {
  token_ = detail::ListenOwnToggle(*this, toggle_, [this](bool on) {
    if (GameObject* go = Object.get()) go->SetActive(on);
  });
}

void ToggleChange_BottomUI::OnDestroy() { detail::StopListening(toggle_, token_); }

}  // namespace vexora
