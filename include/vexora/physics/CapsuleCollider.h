#pragma once
// A capsule around the collider's center along one local axis (`direction`
// 0 X, 1 Y, 2 Z). `height` is the whole length, caps included; a height
// below twice the radius gives a sphere. The height scales with the world
// scale along the axis, the radius with the larger of the other two.

#include "vexora/physics/Collider.h"

namespace vexora {

class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  int direction() const { return direction_; }
  // Values outside 0..2 are refused with an error in the log.
  void SetDirection(int direction);

  bool ComputeShape(const Vector3& absolute_scale, ColliderShape& out) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace vexora
