#pragma once
// Finds the graphics of its canvas under a screen point. Put it on a
// canvas's object; it also covers nested canvases that have no raycaster of
// their own. Hits are the live graphics with raycastTarget set whose
// rectangle contains the point (edges included) and no mask above refuses,
// front to back (the last drawn first).

#include <vector>

#include "vexora/core/Behaviour.h"
#include "vexora/core/Vector2.h"
#include "vexora/ui/RaycastResult.h"

namespace vexora {

class Camera;
class Canvas;
class PointerEventData;

class GraphicRaycaster : public Behaviour {
 public:
  // A graphic whose back faces the camera takes no hits.
  bool ignoreReversedGraphics = true;

  Canvas* canvas() const;
  Camera* eventCamera() const;

  // Appends the hits at `screen_point`, front to back.
  void Raycast(const Vector2& screen_point, std::vector<RaycastResult>& results);
  void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results);

  // Every live raycaster.
  static const std::vector<GraphicRaycaster*>& all();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace vexora
