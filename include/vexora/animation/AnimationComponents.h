#pragma once

namespace vexora {

// Declares SkeletonAnimation, SkeletonGraphic and Animation with their field tables to the
// ComponentRegistry (so templates carry them) and the asset types
// SkeletonData and AnimationClip to the AssetTypeTable. Idempotent. Main
// thread only.
void RegisterAnimationComponents();
// Only the asset types (loading skeleton data or clips does this first).
void RegisterAnimationAssetTypes();

}  // namespace vexora
