#pragma once
// The script bindings of the widgets module (module "widgets"). Call once
// before a script host opens its modules. Each theme documents its members
// beside its declaration in src/widgets.

namespace vexora {

void RegisterWidgetsBindings();

}  // namespace vexora
