#pragma once
// The punch motion (see TweenManager::Punch): legs between offsets from the
// start value, each ending at a waypoint.

#include <functional>
#include <vector>

#include "tween/detail/TweenValue.h"
#include "vexora/core/Vector3.h"

namespace vexora::detail {

class PunchValue final : public TweenValue {
 public:
  PunchValue(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch, float duration,
             int vibrato, float elasticity);

  void Begin() override;
  void Apply(float progress) override;

  // The offset from the start at `progress` (0..1).
  Vector3 Offset(float progress) const;

 private:
  std::function<Vector3()> getter_;
  std::function<void(Vector3)> setter_;
  Vector3 start_{0, 0, 0};
  std::vector<Vector3> waypoints_;  // offset at the end of each leg
  std::vector<float> leg_ends_;     // progress at the end of each leg
};

}  // namespace vexora::detail
