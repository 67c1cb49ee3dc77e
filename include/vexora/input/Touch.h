#pragma once
// One finger on the screen, as Input reports it for the current frame.
// Positions are screen pixels, origin bottom-left, y up.

#include "vexora/core/Vector2.h"
#include "vexora/input/TouchPhase.h"

namespace vexora {

struct Touch {
  int fingerId = 0;
  Vector2 position;
  // Movement since the previous frame; zero in the Began frame.
  Vector2 deltaPosition;
  float deltaTime = 0;
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

}  // namespace vexora
