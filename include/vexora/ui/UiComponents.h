#pragma once

namespace vexora {

// Declares the interface component types (Image, Text, Button) with their
// field tables to the ComponentRegistry, so scenes and templates carry
// them. Idempotent. Main thread only.
void RegisterUiComponents();

}  // namespace vexora
