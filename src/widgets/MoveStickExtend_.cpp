/*
 * Maps an angle in degrees to one of eight grid steps. Sectors are 45 degrees wide and centred on
 * the steps, with right wrapping around 0.
 */
#include "vexora/widgets/MoveStickExtend_.h"

namespace vexora {

const Vector2Int MoveStickExtend_::rightUp{1, 1};
const Vector2Int MoveStickExtend_::leftUp{-1, 1};
const Vector2Int MoveStickExtend_::leftDown{-1, -1};
const Vector2Int MoveStickExtend_::rightDown{1, -1};

Vector2Int MoveStickExtend_::AngleSpliter(float angle) {
  // NaN fails every test and lands on rightDown, the last sector.
  if (angle <= 22.5f || angle > 337.5f) return Vector2Int::right;
  // Upper bounds belong to their sector: 67.5 is still rightUp, while 67.6 is up.
  if (angle > 22.5f && angle <= 67.5f) return rightUp;
  if (angle > 67.5f && angle <= 112.5f) return Vector2Int::up;
  if (angle > 112.5f && angle <= 157.5f) return leftUp;
  if (angle > 157.5f && angle <= 202.5f) return Vector2Int::left;
  if (angle > 202.5f && angle <= 247.5f) return leftDown;
  if (angle > 247.5f && angle <= 292.5f) return Vector2Int::down;
  return rightDown;
}

}  // namespace vexora
