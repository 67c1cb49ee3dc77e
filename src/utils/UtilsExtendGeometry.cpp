#include "vexora/utils/UtilsExtendGeometry.h"

#include "vexora/core/Logger.h"
#include "vexora/core/Transform.h"
#include "vexora/input/Input.h"
#include "vexora/render/Camera.h"

namespace vexora::UtilsExtend {
namespace {

Vector3 PointerScreenPoint() {
  if (Input::touchCount() > 0) {
    const Vector2 p = Input::GetTouch(0).position;
    return {p.x, p.y, 0};
  }
  const Vector3 m = Input::mousePosition();
  return {m.x, m.y, 0};
}

}  // namespace

Vector2 CurClickPosition(Transform& parent, bool worldCamera) {
  Vector3 point = PointerScreenPoint();
  if (worldCamera) {
    Camera* camera = Camera::main();
    if (!camera) {
      Logger::Error("CurClickPosition: no main camera");
      return {};
    }
    point = camera->ScreenToWorldPoint(point);
  }
  const Vector3 local = parent.InverseTransformPoint(point);
  return {local.x, local.y};
}

}  // namespace vexora::UtilsExtend
