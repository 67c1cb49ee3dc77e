#pragma once
// Conversions between screen points and rectangles. `camera` is the
// canvas's event camera; nullptr for screen-pixel canvases (overlay), where
// a screen point is a world point looking along +z.

#include "vexora/core/Vector2.h"
#include "vexora/core/Vector3.h"

namespace vexora {

class Camera;
class RectTransform;

class RectTransformUtility {
 public:
  // The point of the rectangle's plane under the screen point, in the
  // rectangle's local space (relative to its pivot). False (and
  // local_point untouched) when the plane is seen edge-on.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screen_point,
                                                 Camera* camera, Vector2& local_point);
  static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screen_point,
                                                 Camera* camera, Vector3& world_point);
  static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screen_point,
                                           Camera* camera = nullptr);
  static Vector2 WorldToScreenPoint(Camera* camera, const Vector3& world_point);
};

}  // namespace vexora
