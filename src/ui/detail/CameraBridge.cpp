/*
 * Answers the interface's camera questions, with a plain screen-pixel fallback for each.
 */
#include "ui/detail/CameraBridge.h"

#include "vexora/render/Camera.h"

namespace vexora::detail {

UiRay ScreenRay(Camera* camera, const Vector2& p) {
  // Starting at z = -100 and heading along +z, the ray meets whatever lies in front of that depth.
  if (!camera) return {Vector3(p.x, p.y, -100.0f), Vector3(0, 0, 1)};
  const Ray ray = camera->ScreenPointToRay(Vector3(p.x, p.y, 0));
  return {ray.origin, ray.direction};
}

Vector2 WorldToScreen(Camera* camera, const Vector3& w) {
  if (!camera) return {w.x, w.y};
  const Vector3 s = camera->WorldToScreenPoint(w);
  return {s.x, s.y};
}

float CameraDepth(Camera* camera) { return camera ? camera->depth() : 0.0f; }

}  // namespace vexora::detail
