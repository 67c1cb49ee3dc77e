#pragma once
// The few camera operations the interface needs, in one place. A null
// camera means screen pixels: the ray goes straight into the screen.

#include "vexora/core/Vector2.h"
#include "vexora/core/Vector3.h"

namespace vexora {
class Camera;
}

namespace vexora::detail {

struct UiRay {
  Vector3 origin;
  Vector3 direction;
};

UiRay ScreenRay(Camera* camera, const Vector2& screen_point);
Vector2 WorldToScreen(Camera* camera, const Vector3& world_point);
float CameraDepth(Camera* camera);

}  // namespace vexora::detail
