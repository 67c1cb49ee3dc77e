/*
 * Draws random numbers, points and rotations from one shared Mersenne Twister. NextBits seeds it
 * from the random device on first use, unless InitState has already set a seed. After InitState,
 * the same calls in the same order repeat the same results. The generator has no lock, so calls
 * from several threads need outside synchronization.
 */
#include "vexora/core/Random.h"

#include <cmath>
#include <random>

#include "core/detail/RandomDraw.h"

namespace vexora {
namespace {

struct SharedGenerator {
  std::mt19937 engine;
  bool seeded = false;
};

SharedGenerator& Shared() {
  static SharedGenerator shared;
  return shared;
}

std::uint32_t NextBits() {
  SharedGenerator& s = Shared();
  if (!s.seeded) {
    std::random_device device;
    s.engine.seed(device());
    s.seeded = true;
  }
  return static_cast<std::uint32_t>(s.engine());
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
  SharedGenerator& s = Shared();
  s.engine.seed(seed);
  s.seeded = true;
}

int Random::Range(int min, int max) {
  // Equal bounds return without a draw, so the sequence does not advance.
  if (min == max) return min;
  auto next = [] { return NextBits(); };
  if (min < max) {
    // The subtraction is done in 64 bits because the full int range spans 4294967295, which fits
    // std::uint32_t but overflows int.
    auto span = static_cast<std::uint32_t>(std::int64_t{max} - min);
    return static_cast<int>(std::int64_t{min} + detail::UniformBelow(next, span));
  }
  // Reversed bounds count down from min: Range(5, 2) has a span of 3 and subtracts the draw from
  // 5.
  auto span = static_cast<std::uint32_t>(std::int64_t{min} - max);
  return static_cast<int>(std::int64_t{min} - detail::UniformBelow(next, span));
}

float Random::Range(float min, float max) { return detail::FloatInRange(NextBits(), min, max); }

float Random::value() { return detail::FloatInRange(NextBits(), 0.0f, 1.0f); }

Vector2 Random::insideUnitCircle() {
  // Draws from the enclosing square and rejects points outside the circle, which keeps the density
  // even. About 79% of tries succeed, so the number of draws used varies from call to call.
  for (;;) {
    // Braces fix the evaluation order, so x is drawn before y.
    Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 Random::insideUnitSphere() {
  for (;;) {
    Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 Random::onUnitSphere() {
  for (;;) {
    Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    float sqr = p.sqrMagnitude();
    // Points too near the centre have an unreliable direction.
    if (sqr <= 1.0f && sqr > 1e-4f) return p.normalized();
  }
}

Quaternion Random::rotation() {
  // Shoemake's uniform rotation from three uniform numbers.
  constexpr double kTwoPi = 6.28318530717958647692;
  double u1 = value();
  double u2 = value();
  double u3 = value();
  // The squares of a and b add up to 1, so the four components form a unit quaternion before
  // rounding.
  double a = std::sqrt(1.0 - u1);
  double b = std::sqrt(u1);
  return Quaternion{static_cast<float>(a * std::sin(kTwoPi * u2)), static_cast<float>(a * std::cos(kTwoPi * u2)),
                    static_cast<float>(b * std::sin(kTwoPi * u3)), static_cast<float>(b * std::cos(kTwoPi * u3))}
      .normalized();
}

}  // namespace vexora
