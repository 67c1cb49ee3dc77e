/*
 * Gives the binding registry a function that declares the scroll view and effects into the module
 * it receives; the joystick, button, toggle and multi-select declarations take no module and are
 * called directly.
 */
#include "vexora/widgets/WidgetsBindings.h"

#include "vexora/core/BindingModule.h"
#include "widgets/detail/EffectsDeclarations.h"
#include "widgets/detail/InfinityScrollViewRegistration.h"
#include "widgets/detail/WidgetsDeclare.h"

namespace vexora {

namespace {

void Declare(BindingModule& module) {
  detail::DeclareInfinityScrollViewBindings(module);
  detail::DeclareEffectsBindings(module);
}

}  // namespace

void RegisterWidgetsBindings() {
  BindingRegistry::Register("widgets", 1, &Declare);
  detail::DeclareJoystickBindings();
  detail::DeclareButtonBindings();
  detail::DeclareToggleBindings();
  detail::DeclareMultiSelectBindings();
}

}  // namespace vexora
