#pragma once
// Clips what lies below it to its own rectangle: graphics below a mask take
// pointer hits only inside the mask's rectangle (and draw only there).
// showMaskGraphic: whether the graphic on the mask's own object is drawn.

#include "vexora/core/Behaviour.h"
#include "vexora/core/Vector2.h"

namespace vexora {

class Camera;
class RectTransform;

class Mask : public Behaviour {
 public:
  bool showMaskGraphic = true;

  RectTransform* rectTransform() const;
  bool IsRaycastLocationValid(const Vector2& screen_point, Camera* event_camera) const;
};

}  // namespace vexora
