/*
 * Runs the component declarations of six widget groups in a fixed order, scroll view first and
 * effects last, so that startup code needs a single call.
 */
#include "vexora/widgets/WidgetsComponents.h"

#include "widgets/detail/EffectsDeclarations.h"
#include "widgets/detail/InfinityScrollViewRegistration.h"
#include "widgets/detail/WidgetsDeclare.h"

namespace vexora {

void RegisterWidgetsComponents() {
  detail::RegisterInfinityScrollViewComponent();
  detail::DeclareJoystickComponents();
  detail::DeclareButtonComponents();
  detail::DeclareToggleComponents();
  detail::DeclareMultiSelectComponents();
  detail::DeclareEffectsComponents();
}

}  // namespace vexora
