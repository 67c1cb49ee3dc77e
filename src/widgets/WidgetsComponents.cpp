#include "vexora/widgets/WidgetsComponents.h"

#include "widgets/detail/EffectsDeclarations.h"

namespace vexora {

void RegisterWidgetsComponents() {
  detail::DeclareEffectsComponents();
}

}  // namespace vexora
