#pragma once

namespace vexora {

// Declares BoxCollider, SphereCollider and CapsuleCollider with their field
// tables to the ComponentRegistry, so scenes and templates carry them.
// Idempotent. Main thread only.
void RegisterPhysicsComponents();

}  // namespace vexora
