#pragma once

namespace vexora {

// Declares the render component types (Camera, SpriteRenderer,
// MeshRenderer, Grid, Tilemap, ParticleSystem) with their field tables to
// the ComponentRegistry, so scenes and templates carry them, and the asset
// types SpriteAtlas and TileMap to the AssetTypeTable. Idempotent. Main
// thread only.
void RegisterRenderComponents();
// Only the asset types (Resources does this before it opens its bundle).
void RegisterRenderAssetTypes();

}  // namespace vexora
