#pragma once
// Declares the widgets' component types with their field tables to the
// ComponentRegistry, so scenes and templates carry them. Idempotent. Main
// thread only.

namespace vexora {

void RegisterWidgetsComponents();

}  // namespace vexora
