#pragma once

namespace vexora {

// Declares the interface component types (rectangles, canvases, graphics,
// controls, scroll views, the event system) with their field tables to the
// ComponentRegistry, so scenes and templates carry them. Idempotent. Main
// thread only.
void RegisterUiComponents();

}  // namespace vexora
