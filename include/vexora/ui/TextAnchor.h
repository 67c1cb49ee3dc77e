#pragma once

namespace vexora {

// Where text sits in its rectangle.
enum class TextAnchor {
  UpperLeft = 0, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

}  // namespace vexora
