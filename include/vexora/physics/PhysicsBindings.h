#pragma once
// The script bindings of the physics module (module "physics"). Call once
// before a script host opens its modules. Masks default as in Physics.h;
// maxDistance may be left out (no limit).
//
//   Physics.Raycast(ox, oy, oz, dx, dy, dz [, maxDistance [, layerMask]]) -> hit or nil
//   Physics.RaycastAll(ox, oy, oz, dx, dy, dz [, maxDistance [, layerMask]])
//       -> every hit as its own result, in no particular order ({Physics.RaycastAll(...)})
//   Physics.RaycastFromScreen(camera, x, y [, maxDistance [, layerMask]]) -> hit or nil
//       (the ray through screen point x, y of the camera, as ScreenPointToRay)
//   Physics.AllLayers, Physics.DefaultRaycastLayers                  (read-only)
//   LayerMask.NameToLayer(name) -> layer or -1, LayerMask.LayerToName(layer),
//   LayerMask.GetMask(name, ...) -> mask
//   hit.collider, hit.transform, hit.distance                        (read-only)
//   hit:Point() -> x, y, z;  hit:Normal() -> x, y, z
//   collider.enabled, .gameObject, .transform (read-only), collider:Center() -> x, y, z,
//   collider:SetCenter(x, y, z); boxCollider:SetSize(x, y, z), boxCollider:Size() -> x, y, z;
//   sphereCollider.radius; capsuleCollider.radius, .height, .direction

namespace vexora {

void RegisterPhysicsBindings();

}  // namespace vexora
