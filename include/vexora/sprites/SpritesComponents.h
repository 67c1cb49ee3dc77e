#pragma once

namespace vexora {

// Declares the sprite-frame animation components (VorAnimation,
// VorUIAnimation, SrcAnimator, SkeletonAnimaCollection) with their editor
// fields to the ComponentRegistry, so that scenes, templates and clones
// carry them. Idempotent. Main thread only.
void RegisterSpritesComponents();

}  // namespace vexora
