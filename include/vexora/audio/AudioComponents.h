#pragma once

namespace vexora {

// Declares AudioSource (fields clip — a resource path —, volume, loop,
// playOnAwake) and AudioListener to the ComponentRegistry, so scenes and
// templates carry them, and the asset type AudioClip to the
// AssetTypeTable. Idempotent. Main thread only.
void RegisterAudioComponents();
// Only the asset type (before loading bundles that hold clips).
void RegisterAudioAssetTypes();

}  // namespace vexora
