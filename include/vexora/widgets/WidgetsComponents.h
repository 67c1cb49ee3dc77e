#pragma once

namespace vexora {

// Declares the widget components with their field tables (and editor
// headings) to the ComponentRegistry, so scenes and templates carry them.
// Idempotent. Main thread only.
void RegisterWidgetsComponents();

}  // namespace vexora
