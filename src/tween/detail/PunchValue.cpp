/*
 * Swings a vector out along a punch and back to its start over legs of fading amplitude. The
 * constructor fixes each leg's waypoint offset and normalised end; Begin samples the start and
 * Apply adds the interpolated offset to it, so Begin must come first.
 */
#include "tween/detail/PunchValue.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "vexora/core/Mathf.h"

namespace vexora::detail {

PunchValue::PunchValue(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                       float duration, int vibrato, float elasticity)
    : getter_(std::move(getter)), setter_(std::move(setter)) {
  elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  const float legs_wanted = static_cast<float>(std::max(vibrato, 0)) * std::max(duration, 0.0f);
  // Vibrato counts legs per unit of duration, truncated: 10 over 0.5 gives 5. Two is the least
  // that can go out and return, since the last leg's waypoint stays zero.
  const int legs = std::max(2, static_cast<int>(legs_wanted));
  waypoints_.reserve(legs);
  leg_ends_.reserve(legs);
  float total = 0;
  for (int i = 0; i < legs; ++i) {
    // The amplitude falls by 1/legs of the punch per leg.
    const float amplitude = 1.0f - static_cast<float>(i) / static_cast<float>(legs);
    Vector3 to{0, 0, 0};
    if (i == 0)
      to = punch;
    else if (i < legs - 1)
      to = (i % 2 != 0) ? punch * (-amplitude * elasticity) : punch * amplitude;
    waypoints_.push_back(to);
    // Leg i weighs i + 1, so later legs take longer: four legs end at 0.1, 0.3, 0.6 and 1.
    total += static_cast<float>(i + 1);
    leg_ends_.push_back(total);
  }
  for (float& end : leg_ends_) end /= total;
  leg_ends_.back() = 1.0f;
}

void PunchValue::Begin() {
  if (getter_) start_ = getter_();
}

Vector3 PunchValue::Offset(float progress) const {
  progress = Mathf::Clamp01(progress);
  const auto it = std::lower_bound(leg_ends_.begin(), leg_ends_.end(), progress);
  const std::size_t leg = std::min(static_cast<std::size_t>(it - leg_ends_.begin()), leg_ends_.size() - 1);
  const float begin = leg == 0 ? 0.0f : leg_ends_[leg - 1];
  const Vector3 from = leg == 0 ? Vector3{0, 0, 0} : waypoints_[leg - 1];
  const float span = leg_ends_[leg] - begin;
  const float u = span > 0 ? (progress - begin) / span : 1.0f;
  return Vector3::LerpUnclamped(from, waypoints_[leg], u);
}

void PunchValue::Apply(float progress) {
  if (setter_) setter_(start_ + Offset(progress));
}

}  // namespace vexora::detail
