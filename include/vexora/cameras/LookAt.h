#pragma once
// The follow camera of the 2D map scenes: each frame after all per-frame
// updates (LateUpdate) it centres its own object (the orthographic camera)
// on the target, one unit below the target's origin so that the feet sit a
// little under the middle, at z = -1, but never so far that the view shows
// anything outside the map's rectangle.
//
// The map rectangle and the view's half extent are shared by every LookAt
// (static): the scripts set them once per map.
//   LookAt::SetMinSize({0, 0, 0}); LookAt::SetMaxSize({100, 60, 0});
//   LookAt::Flash();   // after the camera's size or aspect is known / changes
// When the map is narrower or lower than the view, the upper bound wins.

#include "vexora/core/Behaviour.h"
#include "vexora/core/Ref.h"
#include "vexora/core/Transform.h"
#include "vexora/core/Vector3.h"

namespace vexora {

class LookAt : public Behaviour {
 public:
  Transform* target() const { return _target.get(); }
  void SetTarget(Transform* t) { _target = t; }

  // (orthographic size x aspect, orthographic size, 0) of the main camera,
  // as the last Flash read it.
  static Vector3 cameraSize();
  // The lowest and highest allowed camera positions. Setting one stores the
  // map corner and offsets it by the current view size.
  static Vector3 minSize();
  static void SetMinSize(const Vector3& corner);
  static Vector3 maxSize();
  static void SetMaxSize(const Vector3& corner);
  // Reads the main camera's view size and recomputes both bounds from the
  // stored corners. Without a main camera it logs an error and changes
  // nothing.
  static void Flash();

  // p clamped into the allowed rectangle (z unchanged).
  static Vector3 CameraPositionFix(const Vector3& p);

  void LateUpdate() override;

  Ref<Transform> _target;
};

}  // namespace vexora
