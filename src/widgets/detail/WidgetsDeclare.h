#pragma once
// The declaration functions the widgets' registration hubs call, one per
// theme, each in the .cpp of its theme.

namespace vexora::detail {

void DeclareJoystickComponents();
void DeclareButtonComponents();
void DeclareToggleComponents();
void DeclareMultiSelectComponents();

void DeclareJoystickBindings();
void DeclareButtonBindings();
void DeclareToggleBindings();
void DeclareMultiSelectBindings();

}  // namespace vexora::detail
