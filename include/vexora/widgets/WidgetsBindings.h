#pragma once
// The script bindings of the widgets. Call once before a script host opens
// its modules.

namespace vexora {

void RegisterWidgetsBindings();

}  // namespace vexora
