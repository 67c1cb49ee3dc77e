/*
 * Gives an object the main camera's rotation in each LateUpdate, turning lookTarget_ if set and
 * the object itself otherwise. With needVisable set, turning waits until the visibility callbacks
 * report the object as seen.
 */
#include "vexora/cameras/AlwayLookMainCamera.h"

#include "vexora/render/Camera.h"

namespace vexora {

namespace {

Transform* MainCameraTransform() {
  Camera* camera = Camera::main();
  return camera ? camera->transform() : nullptr;
}

}  // namespace

void AlwayLookMainCamera::Awake() { main_ = MainCameraTransform(); }

void AlwayLookMainCamera::LateUpdate() {
  if (needVisable && !look_) return;
  // A scene whose camera is made after this object still gets it.
  if (!main_) main_ = MainCameraTransform();
  Transform* camera = main_.get();
  if (!camera) return;
  Transform* turned = lookTarget_ ? lookTarget_.get() : transform();
  // Copying the rotation, instead of aiming at the camera's position, keeps the object parallel to
  // the view plane.
  turned->SetRotation(camera->rotation());
}

void AlwayLookMainCamera::OnBecameVisible() {
  // Set before the callback, so that a handler reading look sees the new state.
  look_ = true;
  if (onVisable) onVisable();
}

void AlwayLookMainCamera::OnBecameInvisible() {
  look_ = false;
  if (onInvisable) onInvisable();
}

}  // namespace vexora
