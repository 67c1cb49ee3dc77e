/*
 * Does the vector maths that the header leaves out of line: stepping, angles, length clamping and
 * text. Angles and steps work in double and narrow to float at the end, while smoothing goes to a
 * shared helper.
 */
#include "vexora/core/Vector2.h"

#include "core/detail/SmoothDamp.h"
#include "core/detail/TextFormat.h"

namespace vexora {

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
  Vector2 to = target - current;
  double sqr = double(to.x) * to.x + double(to.y) * to.y;
  // The zero test keeps the division below from being 0/0. From (0,0) towards (3,4) with a step of
  // 2, the distance is 5 and the result (1.2, 1.6).
  if (sqr == 0.0 || (maxDistanceDelta >= 0.0f && sqr <= double(maxDistanceDelta) * maxDistanceDelta)) return target;
  double dist = std::sqrt(sqr);
  return {static_cast<float>(current.x + to.x / dist * maxDistanceDelta),
          static_cast<float>(current.y + to.y / dist * maxDistanceDelta)};
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
  double denominator =
      std::sqrt((double(from.x) * from.x + double(from.y) * from.y) * (double(to.x) * to.x + double(to.y) * to.y));
  if (denominator < 1e-15) return 0.0f;
  double dot = (double(from.x) * to.x + double(from.y) * to.y) / denominator;
  // Rounding can leave the cosine just outside [-1, 1], where acos returns NaN.
  dot = dot < -1.0 ? -1.0 : (dot > 1.0 ? 1.0 : dot);
  return static_cast<float>(std::acos(dot) * (180.0 / 3.14159265358979323846));
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
  float cross = from.x * to.y - from.y * to.x;
  // A positive cross product means counterclockwise with y up: (1,0) to (0,1) gives 90, the
  // reverse -90.
  return Angle(from, to) * Mathf::Sign(cross);
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
  if (v.sqrMagnitude() > maxLength * maxLength) return v.normalized() * maxLength;
  return v;
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  return detail::SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

std::string ToString(const Vector2& v) { return detail::FixedTuple(2, v.x, v.y); }

}  // namespace vexora
