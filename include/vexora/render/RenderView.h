#pragma once
// A camera's projection onto a pixel rectangle, fixed for one frame: maps
// world points to target pixels (y up) and back. Camera builds one for its
// conversions and the frame renderer builds one per camera per frame, so
// both use the same arithmetic. Every result is finite, whatever the
// camera's settings (a zero size, aspect or field of view, near >= far).

#include "vexora/core/Matrix4x4.h"
#include "vexora/core/Rect.h"
#include "vexora/core/Vector2.h"
#include "vexora/core/Vector3.h"
#include "vexora/render/Bounds.h"

namespace vexora {

struct RenderView {
  Matrix4x4 worldToCamera;  // camera looks down -z here (OpenGL style)
  Matrix4x4 cameraToWorld;
  Rect pixelRect;           // the viewport in target pixels
  bool orthographic = true;
  float halfHeight = 5;     // orthographic: half the view's height in world units
  float tanHalfFov = 0.577f;
  float aspect = 16.0f / 9.0f;
  float nearClip = 0.3f;
  float farClip = 1000;
  Vector3 position;
  Vector3 forward{0, 0, 1};

  // x, y in viewport units (0..1 across the view), z the distance in front
  // of the camera along its forward axis.
  Vector3 WorldToViewport(const Vector3& world) const;
  Vector3 ViewportToWorld(const Vector3& viewport) const;
  // Viewport units to target pixels and back (z unchanged).
  Vector3 ViewportToPixels(const Vector3& viewport) const;
  Vector3 PixelsToViewport(const Vector3& pixels) const;
  // Target pixels of a world point (drawing's shortcut).
  Vector2 ToPixels(const Vector3& world) const {
    const Vector3 p = ViewportToPixels(WorldToViewport(world));
    return {p.x, p.y};
  }
  // For orthographic views, target pixels of points of a local z = 0 plane
  // as px = a * x + b * y + c, py = d * x + e * y + f (coefficients in that
  // order); false for perspective views, which are not affine.
  bool PlaneToPixels(const Matrix4x4& local_to_world, float out[6]) const;
  // The distance in front of the camera along its forward axis.
  float Depth(const Vector3& world) const;
  // Whether any part of the box can be inside the view volume.
  bool Sees(const Bounds& bounds) const;
};

}  // namespace vexora
