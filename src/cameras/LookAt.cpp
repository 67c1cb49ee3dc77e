/*
 * Keeps a 2D camera on its target without showing anything beyond the map's edges. The map corners
 * and half the view size sit in one shared state, from which the setters and Flash derive the
 * limits that LateUpdate clamps to through CameraPositionFix. LateUpdate uses the stored limits as
 * they are, so Flash has to run again after the camera's size or aspect changes.
 */
#include "vexora/cameras/LookAt.h"

#include "vexora/core/Logger.h"
#include "vexora/render/Camera.h"

namespace vexora {

namespace {

// Shared by every LookAt: one map and one view at a time.
struct Bounds2D {
  Vector3 cameraSize;
  Vector3 realMin;
  Vector3 realMax;
  Vector3 minSize;
  Vector3 maxSize;
};

Bounds2D& State() {
  static Bounds2D state;
  return state;
}

}  // namespace

Vector3 LookAt::cameraSize() { return State().cameraSize; }
Vector3 LookAt::minSize() { return State().minSize; }
Vector3 LookAt::maxSize() { return State().maxSize; }

void LookAt::SetMinSize(const Vector3& corner) {
  Bounds2D& s = State();
  s.realMin = corner;
  s.minSize = corner + s.cameraSize;
}

void LookAt::SetMaxSize(const Vector3& corner) {
  Bounds2D& s = State();
  s.realMax = corner;
  s.maxSize = corner - s.cameraSize;
}

void LookAt::Flash() {
  Camera* camera = Camera::main();
  if (!camera) {
    Logger::Error("LookAt.Flash: no main camera");
    return;
  }
  Bounds2D& s = State();
  const float size = camera->orthographicSize();
  // The orthographic size is half the view height, so these are half extents. Size 5 at aspect 2
  // gives (10, 5), and a map from x -30 to 30 then leaves the camera -20 to 20.
  s.cameraSize = Vector3(size * camera->aspect(), size, 0);
  s.minSize = s.realMin + s.cameraSize;
  s.maxSize = s.realMax - s.cameraSize;
}

Vector3 LookAt::CameraPositionFix(const Vector3& p) {
  const Bounds2D& s = State();
  Vector3 out = p;
  // Lower bound first, so the upper one wins when the map is smaller than the view.
  if (out.x < s.minSize.x) out.x = s.minSize.x;
  if (out.x > s.maxSize.x) out.x = s.maxSize.x;
  if (out.y < s.minSize.y) out.y = s.minSize.y;
  if (out.y > s.maxSize.y) out.y = s.maxSize.y;
  return out;
}

void LookAt::LateUpdate() {
  Transform* t = _target.get();
  if (!t) return;
  const Vector3 p = t->position();
  // Aims one unit below the target and fixes z at -1; the clamp touches x and y only.
  transform()->SetPosition(CameraPositionFix(Vector3(p.x, p.y - 1, -1)));
}

}  // namespace vexora
