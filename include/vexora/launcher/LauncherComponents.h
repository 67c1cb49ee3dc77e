#pragma once

namespace vexora {

// Declares the launcher's component types (HotUpdate, EditorStart) and the
// render and interface types the scenes use (RegisterRenderComponents,
// RegisterUiComponents) to the
// ComponentRegistry, so that scene content can carry them. Idempotent.
// Main thread only.
void RegisterLauncherComponents();

}  // namespace vexora
