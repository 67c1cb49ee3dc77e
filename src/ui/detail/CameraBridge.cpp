#include "ui/detail/CameraBridge.h"

namespace vexora::detail {

// Screen-space cameras come with the render module; until a canvas has one,
// every canvas is in screen pixels.
UiRay ScreenRay(Camera* /*camera*/, const Vector2& p) { return {Vector3(p.x, p.y, -100.0f), Vector3(0, 0, 1)}; }

Vector2 WorldToScreen(Camera* /*camera*/, const Vector3& w) { return {w.x, w.y}; }

float CameraDepth(Camera* /*camera*/) { return 0.0f; }

}  // namespace vexora::detail
