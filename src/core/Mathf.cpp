#include "vexora/core/Mathf.h"

#include "core/detail/FloatToInt.h"

namespace vexora {

float Mathf::Round(float f) {
  // Floats of magnitude 2^23 and above are integers already, and below that
  // f - floor(f) is exact, so the half test is exact too.
  double v = f;
  double lower = std::floor(v);
  double frac = v - lower;
  double result;
  if (frac < 0.5) {
    result = lower;
  } else if (frac > 0.5) {
    result = lower + 1.0;
  } else {
    result = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
  }
  // Keep the sign of zero for inputs such as -0.4.
  return static_cast<float>(std::copysign(result, v));
}

int Mathf::RoundToInt(float f) { return detail::SaturatingToInt(Round(f)); }
int Mathf::FloorToInt(float f) { return detail::SaturatingToInt(std::floor(static_cast<double>(f))); }
int Mathf::CeilToInt(float f) { return detail::SaturatingToInt(std::ceil(static_cast<double>(f))); }

float Mathf::Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float Mathf::PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - Abs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Polynomial approximation of exp(-x), good for the small x of a frame.
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never overshoot: arriving stops the spring.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    currentVelocity = 0.0f;
  }
  return output;
}

}  // namespace vexora
