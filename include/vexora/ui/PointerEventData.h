#pragma once
// One pointer's state as the event system tracks it from frame to frame:
// where it is, what it pressed, what it drags and what it is over.
// Touches have pointerId = fingerId; the mouse has -1 (left button).

#include <vector>

#include "vexora/core/Ref.h"
#include "vexora/core/Vector2.h"
#include "vexora/ui/BaseEventData.h"
#include "vexora/ui/RaycastResult.h"

namespace vexora {

class GameObject;

class PointerEventData : public BaseEventData {
 public:
  enum class InputButton { Left = 0, Right = 1, Middle = 2 };

  int pointerId = -1;
  InputButton button = InputButton::Left;
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  Vector2 scrollDelta;

  // The object the pointer is over (the top hit), and every object between
  // it and the root that received an enter.
  Ref<GameObject> pointerEnter;
  std::vector<Ref<GameObject>> hovered;
  // The handler of the press (down or click), and the object hit by it.
  Ref<GameObject> pointerPress;
  Ref<GameObject> rawPointerPress;
  Ref<GameObject> lastPress;
  // The drag handler found at the press.
  Ref<GameObject> pointerDrag;

  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;

  // A release over pointerPress still clicks: set at the press, cleared
  // when a drag takes the pointer away.
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  float clickTime = 0;

  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
  bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0; }
};

}  // namespace vexora
