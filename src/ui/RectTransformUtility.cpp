/*
 * Answers where a screen point falls on a rectangle by casting a ray. The queries build on one
 * another: the point becomes a ray, the ray meets the rectangle's plane at a world point, that
 * point is taken into the rectangle's local space, and its x and y are tested against the bounds.
 * A miss at the plane step comes back through the chain as false, with the output argument left
 * unwritten.
 */
#include "vexora/ui/RectTransformUtility.h"

#include <cmath>

#include "ui/detail/CameraBridge.h"
#include "vexora/ui/RectTransform.h"

namespace vexora {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screen_point,
                                                              Camera* camera, Vector3& world_point) {
  const detail::UiRay ray = detail::ScreenRay(camera, screen_point);
  const Vector3 normal = rect.rotation() * Vector3(0, 0, -1);
  const float denom = Vector3::Dot(normal, ray.direction);
  // A ray almost parallel to the plane has no usable crossing, and the division below would blow
  // up.
  if (std::fabs(denom) < 1e-6f) return false;
  // The normal appears above and below the division, so its sign cancels and the rectangle can be
  // hit from either face.
  const float t = Vector3::Dot(normal, rect.position() - ray.origin) / denom;
  world_point = ray.origin + ray.direction * t;
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screen_point,
                                                              Camera* camera, Vector2& local_point) {
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screen_point, camera, world)) return false;
  const Vector3 local = rect.InverseTransformPoint(world);
  local_point = Vector2(local.x, local.y);
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screen_point,
                                                        Camera* camera) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screen_point, camera, local)) return false;
  const Rect r = rect.rect();
  // Inclusive edges: a point on the border of a rectangle is inside it.
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vector2 RectTransformUtility::WorldToScreenPoint(Camera* camera, const Vector3& world_point) {
  return detail::WorldToScreen(camera, world_point);
}

}  // namespace vexora
