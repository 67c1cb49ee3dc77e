#pragma once
// One hit of an interface raycast.

#include "vexora/core/Ref.h"
#include "vexora/core/Vector2.h"
#include "vexora/core/Vector3.h"

namespace vexora {

class GameObject;
class GraphicRaycaster;

struct RaycastResult {
  Ref<GameObject> gameObject;
  GraphicRaycaster* module = nullptr;  // valid for the frame of the raycast
  float distance = 0;
  int depth = -1;         // the graphic's place in draw order
  int sortingOrder = 0;   // its canvas's
  int renderOrder = -1;   // its canvas's place in draw order
  Vector2 screenPosition;
  Vector3 worldPosition;

  bool isValid() const { return gameObject.get() != nullptr; }
};

}  // namespace vexora
