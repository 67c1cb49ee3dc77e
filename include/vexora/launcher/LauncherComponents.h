#pragma once

namespace vexora {

// Declares the launcher's component types (HotUpdate, EditorStart) and the
// interface types the boot screen uses (RegisterUiComponents) to the
// ComponentRegistry, so that scene content can carry them. Idempotent.
// Main thread only.
void RegisterLauncherComponents();

}  // namespace vexora
