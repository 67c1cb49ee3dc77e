#pragma once
// The script bindings of the widgets; each widget's members are listed
// beside its declaration in src/widgets/detail. Call once before a script
// host opens its modules.

namespace vexora {

void RegisterWidgetsBindings();

}  // namespace vexora
