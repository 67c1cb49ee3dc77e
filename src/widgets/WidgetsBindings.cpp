#include "vexora/widgets/WidgetsBindings.h"

#include "widgets/detail/WidgetsDeclare.h"

namespace vexora {

void RegisterWidgetsBindings() {
  detail::DeclareJoystickBindings();
  detail::DeclareButtonBindings();
  detail::DeclareToggleBindings();
  detail::DeclareMultiSelectBindings();
}

}  // namespace vexora
