#include "vexora/widgets/ToggleColorChange.h"

#include "widgets/detail/OwnToggle.h"
#include "vexora/ui/Graphic.h"

namespace vexora {

void ToggleColorChange::Notify(bool isOn) {
  for (const Ref<Graphic>& g : gs)
    if (Graphic* graphic = g.get()) graphic->SetColor(isOn ? on : off);
}

void ToggleColorChange::Awake() {
  token_ = detail::ListenOwnToggle(*this, toggle_, [this](bool isOn) { Notify(isOn); });
}

void ToggleColorChange::OnDestroy() { detail::StopListening(toggle_, token_); }

}  // namespace vexora
