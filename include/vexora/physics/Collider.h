#pragma once
// The base of the ray-cast colliders (BoxCollider, SphereCollider,
// CapsuleCollider). An enabled collider on an active object is part of its
// engine's collision world; disabling it, deactivating its object or
// destroying either takes it out at once. Moves, rotations and scale changes
// of its transform (or a parent's) reach the world before the next query:
// each query brings over only the colliders whose transform version or
// fields changed. The object's layer is read when a ray reaches the
// collider, so a layer change needs no sync.
//
// Scale: the shape is sized by the absolute world scale (lossyScale), so a
// mirrored object keeps its shape; a non-uniform scale under a rotated
// parent is approximated as lossyScale is. A negative or non-finite size
// (or a non-finite placement) leaves the collider out of the world, with a
// warning, until it is corrected.
//
// Subclasses overriding OnEnable or OnDisable must call the base version.

#include <cstdint>

#include "vexora/core/Behaviour.h"
#include "vexora/core/Vector3.h"
#include "vexora/physics/ColliderShape.h"

namespace vexora {

namespace detail {
class CollisionWorld;
}

class Collider : public Behaviour {
 public:
  ~Collider() override;

  // The shape's center in the object's local space.
  Vector3 center() const { return center_; }
  void SetCenter(const Vector3& center);

  // The shape in world units for an absolute world scale; false when the
  // fields give no valid shape (negative or non-finite sizes).
  virtual bool ComputeShape(const Vector3& absolute_scale, ColliderShape& out) const = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider() = default;
  // The fields that size the shape changed.
  void MarkChanged() { changed_ = true; }

 private:
  friend class detail::CollisionWorld;
  Vector3 center_{0, 0, 0};
  detail::CollisionWorld* world_ = nullptr;  // while in a world
  int slot_ = -1;                            // its entry there
  std::uint64_t synced_version_ = 0;         // transform version last brought over
  bool changed_ = true;
  bool warned_ = false;  // the invalid shape was reported (once per change)
};

}  // namespace vexora
