#include "vexora/widgets/ToggleTextChange.h"

#include "widgets/detail/OwnToggle.h"
#include "vexora/ui/Text.h"

namespace vexora {

void ToggleTextChange::Awake() {
  token_ = detail::ListenOwnToggle(*this, toggle_, [this](bool isOn) {
    if (Text* t = text.get()) t->SetColor(isOn ? on : off);
  });
}

void ToggleTextChange::OnDestroy() { detail::StopListening(toggle_, token_); }

}  // namespace vexora
