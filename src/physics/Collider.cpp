#include "vexora/physics/Collider.h"

#include "physics/detail/CollisionWorld.h"

namespace vexora {

Collider::~Collider() {
  // Normally gone already (OnDisable); a collider destroyed some other way
  // must not stay behind in the world.
  if (world_) world_->Remove(*this);
}

void Collider::SetCenter(const Vector3& center) {
  center_ = center;
  MarkChanged();
}

void Collider::OnEnable() {
  if (auto* world = detail::CollisionWorld::ForCurrentEngine(true)) world->Add(*this);
}

void Collider::OnDisable() {
  if (world_) world_->Remove(*this);
}

}  // namespace vexora
