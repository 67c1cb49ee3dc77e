/*
 * Gives every listed graphic that still exists the on or off colour.
 */
#include "vexora/widgets/ToggleColorChange.h"

#include "vexora/ui/Graphic.h"

namespace vexora {

void ToggleColorChange::Notify(bool isOn) {
  for (const Ref<Graphic>& g : gs)
    if (Graphic* graphic = g.get()) graphic->SetColor(isOn ? on : off);
}

}  // namespace vexora
