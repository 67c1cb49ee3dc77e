#include "vexora/widgets/WidgetsComponents.h"

#include "widgets/detail/EffectsDeclarations.h"
#include "widgets/detail/InfinityScrollViewRegistration.h"

namespace vexora {

void RegisterWidgetsComponents() {
  detail::DeclareEffectsComponents();
  detail::RegisterInfinityScrollViewComponent();
}

}  // namespace vexora
