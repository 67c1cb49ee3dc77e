#pragma once

namespace vexora {

// Declares TaskHelper to the ComponentRegistry, so scenes and templates
// carry it (it has no editor fields). Idempotent. Main thread only.
void RegisterTaskHelperComponents();

}  // namespace vexora
