#pragma once

namespace vexora {

// Declares the widgets' components with their field tables to the
// ComponentRegistry, so scenes and templates carry them. Idempotent. Main
// thread only.
void RegisterWidgetsComponents();

}  // namespace vexora
