#pragma once
// A box around the collider's center, `size` in the object's local units.

#include "vexora/physics/Collider.h"

namespace vexora {

class BoxCollider : public Collider {
 public:
  Vector3 size() const { return size_; }
  void SetSize(const Vector3& size);

  bool ComputeShape(const Vector3& absolute_scale, ColliderShape& out) const override;

 private:
  Vector3 size_{1, 1, 1};
};

}  // namespace vexora
