#pragma once
// The eight-way split of a joystick angle into the unit steps of the game's
// grid movement.

#include "vexora/core/Vector2Int.h"

namespace vexora {

class MoveStickExtend_ {
 public:
  static const Vector2Int rightUp;    // (1, 1)
  static const Vector2Int leftUp;     // (-1, 1)
  static const Vector2Int leftDown;   // (-1, -1)
  static const Vector2Int rightDown;  // (1, -1)

  // Angle in degrees, 0 pointing right, counter-clockwise, as the sticks
  // report it. Each 45-degree sector excludes its lower and includes its
  // upper bound: (1, 0) for angle <= 22.5 or > 337.5, rightUp for
  // (22.5, 67.5], up for (67.5, 112.5], and so on round the circle; 292.5 to
  // 337.5 and NaN give rightDown.
  static Vector2Int AngleSpliter(float angle);
};

}  // namespace vexora
