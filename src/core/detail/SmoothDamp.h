#pragma once
// The critically damped spring behind SmoothDamp, shared by the vector types.

#include "vexora/core/Mathf.h"

namespace vexora::detail {

template <class V>
V SmoothDampVector(const V& current, const V& target_in, V& velocity, float smooth_time, float max_speed,
                   float delta_time) {
  if (!(delta_time > 0.0f)) return current;  // a paused frame leaves the velocity alone
  smooth_time = Mathf::Max(0.0001f, smooth_time);
  float omega = 2.0f / smooth_time;
  float x = omega * delta_time;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  V change = V::ClampMagnitude(current - target_in, max_speed * smooth_time);
  V target = current - change;
  V temp = (velocity + omega * change) * delta_time;
  velocity = (velocity - omega * temp) * decay;
  V output = target + (change + temp) * decay;
  // Never overshoot: arriving stops the spring.
  if (V::Dot(target_in - current, output - target_in) > 0.0f) {
    output = target_in;
    velocity = V::zero;
  }
  return output;
}

}  // namespace vexora::detail
