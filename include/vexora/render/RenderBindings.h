#pragma once
// The script bindings of the render module (module "render"): Screen,
// Camera and the renderers. Call once before a script host opens its
// modules.
//
//   Screen.width, Screen.height, Screen.dpi                    (read-only)
//   Camera.main, Camera.allCamerasCount                        (read-only)
//   camera.orthographic, .orthographicSize, .fieldOfView, .nearClipPlane,
//   .farClipPlane, .depth, .cullingMask; camera.aspect (read-only)
//   camera:WorldToScreenPoint(x, y, z) -> x, y, z  (also ScreenToWorldPoint,
//   WorldToViewportPoint, ViewportToWorldPoint; z may be left out: 0)
//   camera:ScreenPointToRay(x, y) -> ox, oy, oz, dx, dy, dz
//   renderer.isVisible (read-only), .sortingOrder, .sortingLayerName
//   spriteRenderer.flipX, .flipY, spriteRenderer:SetSprite(resource path)

namespace vexora {

void RegisterRenderBindings();

}  // namespace vexora
