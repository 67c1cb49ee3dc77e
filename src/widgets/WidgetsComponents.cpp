#include "vexora/widgets/WidgetsComponents.h"

#include "widgets/detail/EffectsDeclarations.h"
#include "widgets/detail/InfinityScrollViewRegistration.h"

namespace vexora {

void RegisterWidgetsComponents() {
  detail::RegisterInfinityScrollViewComponent();
  detail::DeclareEffectsComponents();
}

}  // namespace vexora
