/*
 * Copies a target's position onto its own object at each update, leaving rotation alone.
 */
#include "vexora/cameras/AlwaySamePosition.h"

#include "vexora/render/Camera.h"

namespace vexora {

void AlwaySamePosition::Awake() {
  if (target || !NoTargetWithCamera) return;
  // Without a main camera at this point, target stays empty and Update does nothing.
  if (Camera* camera = Camera::main()) target = camera->transform();
}

void AlwaySamePosition::Update() {
  if (Transform* t = target.get()) transform()->SetPosition(t->position());
}

}  // namespace vexora
