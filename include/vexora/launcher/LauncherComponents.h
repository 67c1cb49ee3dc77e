#pragma once

namespace vexora {

// Declares the launcher's component types (HotUpdate, EditorStart), the
// render and interface types the scenes use (RegisterRenderComponents,
// RegisterUiComponents) and the motion layer's (colliders, audio sources,
// skeletons and clips, with the asset types of sounds, skeleton data and
// clips) to the ComponentRegistry, so that scene content can carry them.
// Idempotent.
// Main thread only.
void RegisterLauncherComponents();

}  // namespace vexora
