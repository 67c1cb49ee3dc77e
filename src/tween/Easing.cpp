/*
 * Maps a progress t to an eased progress, clamping the input first so that the curves see only
 * values strictly between 0 and 1. Out curves are in curves run backwards on u = 1 - t, and most
 * in-out curves are built by InOut from two half-size in curves. Back and elastic results may
 * leave the range 0 to 1, so callers must not assume a bounded result.
 */
#include "vexora/tween/Easing.h"

#include <cmath>
#include <numbers>

namespace vexora {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;          // Penner's overshoot, about 10 %
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas that meet at height 1. Since n equals d * d, the first reaches 1 at t = 1 / d;
// there the second starts at 7.5625 * (0.5 / 2.75)^2 + 0.75 = 1, so the curve has no jump.
// Changing one constant alone breaks these joins.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// In-out from an in curve: the first half speeds up, the second mirrors it.
template <class F>
float InOut(float t, F in) {
  // With a squared in curve, t = 0.25 gives 0.25 / 2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
  return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

// Multiplies power - 1 times, so a power of 1 or less returns t itself.
float InPower(float t, int power) {
  float r = t;
  for (int i = 1; i < power; ++i) r *= t;
  return r;
}

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
  if (!(t > 0)) return 0;  // NaN too
  // Exact ends matter for the exponential curves, whose formulas only come within 2^-10 of 0 or 1.
  if (t >= 1) return 1;
  const float u = 1 - t;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - u * u;
    case Ease::InOutQuad: return InOut(t, [](float x) { return x * x; });
    case Ease::InCubic: return InPower(t, 3);
    case Ease::OutCubic: return 1 - InPower(u, 3);
    case Ease::InOutCubic: return InOut(t, [](float x) { return InPower(x, 3); });
    case Ease::InQuart: return InPower(t, 4);
    case Ease::OutQuart: return 1 - InPower(u, 4);
    case Ease::InOutQuart: return InOut(t, [](float x) { return InPower(x, 4); });
    case Ease::InQuint: return InPower(t, 5);
    case Ease::OutQuint: return 1 - InPower(u, 5);
    case Ease::InOutQuint: return InOut(t, [](float x) { return InPower(x, 5); });
    case Ease::InExpo: return std::exp2(10 * t - 10);
    case Ease::OutExpo: return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo: return InOut(t, [](float x) { return std::exp2(10 * x - 10); });
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - u * u);
    case Ease::InOutCirc: return InOut(t, [](float x) { return 1 - std::sqrt(1 - x * x); });
    // Dips below 0 before rising: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
    case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: return 1 - u * u * ((kBack + 1) * u - kBack);
    case Ease::InOutBack:
      return InOut(t, [](float x) { return x * x * ((kBackInOut + 1) * x - kBackInOut); });
    case Ease::InElastic:
      return -std::exp2(10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
    case Ease::OutElastic:
      return std::exp2(-10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    case Ease::InOutElastic: {
      // Penner's in-out elastic has its own period (0.45), not two halves of in.
      const float s = std::sin((20 * t - 11.125f) * (2 * kPi / 4.5f));
      return t < 0.5f ? -(std::exp2(20 * t - 10) * s) / 2 : std::exp2(-20 * t + 10) * s / 2 + 1;
    }
    case Ease::InBounce: return 1 - OutBounce(u);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOut(t, [](float x) { return 1 - OutBounce(1 - x); });
  }
  // Reached only by a value that matches no case, which then runs linearly.
  return t;
}

}  // namespace vexora
