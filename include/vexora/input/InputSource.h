#pragma once
// Where Input's state comes from. A source reports, once per frame, what is
// held at that moment: fingers down, mouse position and buttons, keys. Input
// derives the edges (down/up this frame) and touch phases by comparing with
// the previous frame, so a source never reports transitions itself.

#include <array>
#include <vector>

#include "vexora/core/Vector2.h"
#include "vexora/input/KeyCode.h"

namespace vexora {

struct InputContact {
  int fingerId = 0;
  Vector2 position;  // screen pixels, origin bottom-left
};

struct InputFrame {
  std::vector<InputContact> touches;
  Vector2 mousePosition;
  std::array<bool, 3> mouseButtons{};  // left, right, middle
  Vector2 mouseScrollDelta;
  std::vector<KeyCode> keys;  // held keys, any order
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Fills `frame` (which arrives cleared) with what is held now.
  virtual void Poll(InputFrame& frame) = 0;
};

}  // namespace vexora
