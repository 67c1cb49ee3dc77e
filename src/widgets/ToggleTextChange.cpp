/*
 * Colours one text by the toggle's state, if it exists.
 */
#include "vexora/widgets/ToggleTextChange.h"

#include "vexora/ui/Text.h"

namespace vexora {

void ToggleTextChange::OnToggle(bool isOn) {
  if (Text* t = text.get()) t->SetColor(isOn ? on : off);
}

}  // namespace vexora
