#pragma once
// Scalar maths with the engine's conventions: angles in degrees unless a
// name says otherwise, rounding of halves to the even neighbour, and the
// tolerant float comparison used across the engine.

#include <cmath>
#include <limits>

namespace vexora {

struct Mathf {
  static constexpr float PI = 3.14159265358979323846f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  // The smallest positive float (a denormal), not machine epsilon.
  static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

  static constexpr float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
  }
  static constexpr int Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
  }
  static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

  static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Where `value` lies between a and b, clamped to [0, 1]; 0 when a == b.
  static constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
  }
  // Moves towards target by at most maxDelta; a negative maxDelta moves away.
  static constexpr float MoveTowards(float current, float target, float maxDelta) {
    float diff = target - current;
    if ((diff < 0 ? -diff : diff) <= maxDelta) return target;
    return current + (diff < 0 ? -maxDelta : maxDelta);
  }
  // True when a and b differ by less than a millionth of the larger one (or
  // by less than eight denormals near zero).
  static constexpr bool Approximately(float a, float b) {
    float scale = Max(Abs(a), Abs(b));
    return Abs(b - a) < Max(1e-6f * scale, Epsilon * 8.0f);
  }

  static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
  static constexpr float Abs(float f) { return f < 0.0f ? -f : f; }
  static constexpr int Abs(int v) { return v < 0 ? -v : v; }
  static constexpr float Min(float a, float b) { return a < b ? a : b; }
  static constexpr int Min(int a, int b) { return a < b ? a : b; }
  static constexpr float Max(float a, float b) { return a > b ? a : b; }
  static constexpr int Max(int a, int b) { return a > b ? a : b; }

  static float Sqrt(float f) { return std::sqrt(f); }
  static float Sin(float radians) { return std::sin(radians); }
  static float Cos(float radians) { return std::cos(radians); }
  static float Tan(float radians) { return std::tan(radians); }
  static float Asin(float f) { return std::asin(f); }
  static float Acos(float f) { return std::acos(f); }
  static float Atan(float f) { return std::atan(f); }
  static float Atan2(float y, float x) { return std::atan2(y, x); }
  static float Pow(float f, float p) { return std::pow(f, p); }
  static float Exp(float power) { return std::exp(power); }
  static float Log(float f) { return std::log(f); }
  static float Log(float f, float base) { return std::log(f) / std::log(base); }
  static float Log10(float f) { return std::log10(f); }
  static float Floor(float f) { return std::floor(f); }
  static float Ceil(float f) { return std::ceil(f); }
  // Nearest integer; exact halves go to the even neighbour (2.5 -> 2).
  // Independent of the floating-point rounding mode.
  static float Round(float f);

  // The *ToInt conversions saturate: values beyond the int range give
  // INT_MIN or INT_MAX, and NaN gives 0.
  static int RoundToInt(float f);
  static int FloorToInt(float f);
  static int CeilToInt(float f);

  // Wraps t into [0, length).
  static float Repeat(float t, float length);
  // Goes from 0 up to length and back down, repeating.
  static float PingPong(float t, float length);
  // The shortest signed difference from current to target, in (-180, 180].
  static float DeltaAngle(float current, float target);
  static float LerpAngle(float a, float b, float t);
  static float MoveTowardsAngle(float current, float target, float maxDelta);
  // Hermite interpolation between from and to, t clamped to [0, 1].
  static float SmoothStep(float from, float to, float t);
  // A critically damped spring towards target. `currentVelocity` carries the
  // state between calls. smoothTime is floored at 0.0001; a deltaTime of 0
  // (a paused game) returns current and leaves the velocity unchanged.
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                          float deltaTime);
};

}  // namespace vexora
