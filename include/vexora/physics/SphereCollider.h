#pragma once
// A sphere around the collider's center. The radius scales with the largest
// absolute axis of the object's world scale, so the shape stays a sphere.

#include "vexora/physics/Collider.h"

namespace vexora {

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);

  bool ComputeShape(const Vector3& absolute_scale, ColliderShape& out) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace vexora
