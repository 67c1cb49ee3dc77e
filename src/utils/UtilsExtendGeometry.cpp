/*
 * Helpers for angles, distances, packed grid cells, pointer and camera coordinates, and curved
 * paths. The functions that need the main camera get it through one lookup that logs an error
 * under the caller's name, and they return a zero vector or false, or leave the transform alone,
 * when there is none. Grid cells are packed into 32 bits, with x in the high half and y in the low
 * half, and DistanceRound relies on the same unpacking as XY. DoParabola drives the Parabola
 * formula from a tween, and DrawCurve samples the Bezier function.
 */
#include "vexora/utils/UtilsExtendGeometry.h"

#include <cmath>
#include <memory>
#include <string>

#include "vexora/core/Application.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Logger.h"
#include "vexora/core/Mathf.h"
#include "vexora/core/Random.h"
#include "vexora/core/Ref.h"
#include "vexora/core/Transform.h"
#include "vexora/input/Input.h"
#include "vexora/physics/Physics.h"
#include "vexora/physics/RaycastHit.h"
#include "vexora/render/Camera.h"
#include "vexora/render/Tilemap.h"
#include "vexora/tween/Ease.h"
#include "vexora/tween/TweenManager.h"
#include "vexora/ui/RectTransform.h"

namespace vexora::UtilsExtend {
namespace {

// The first touch wins over the mouse, and z is set to 0 in both cases.
Vector3 PointerScreenPoint() {
  if (Input::touchCount() > 0) {
    const Vector2 p = Input::GetTouch(0).position;
    return {p.x, p.y, 0};
  }
  const Vector3 m = Input::mousePosition();
  return {m.x, m.y, 0};
}

Camera* MainCamera(const char* caller) {
  Camera* camera = Camera::main();
  if (!camera) Logger::Error(std::string(caller) + ": no main camera");
  return camera;
}

// The bound is inclusive, and a NaN on either side makes the result false.
bool Within(float a, float b) { return std::fabs(a - b) <= EPSINON; }

}  // namespace

// The angle is measured from the positive x axis, so a vector straight up gives 90 degrees before
// plusVal is added. Equal points give 0.
Quaternion AngleByVector(Vector2 startPoint, Vector2 endPoint, float plusVal) {
  const float angle = std::atan2(endPoint.y - startPoint.y, endPoint.x - startPoint.x) * Mathf::Rad2Deg;
  return Quaternion::Euler(0, 0, angle + plusVal);
}

// Despite its name the argument is in degrees: 90 becomes PI / 2 and gives a vector pointing up.
Vector2 DirectionToDegrees(float radians) {
  const float theta = radians * Mathf::PI / 180.0f;
  return {std::cos(theta), std::sin(theta)};
}

// Returns the squared distance, so compare it with a squared limit: points 5 apart give 25.
float DistanceNoSqrt(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude(); }
float DistanceNoSqrt(const Vector2& a, const Vector2& b) { return (a - b).sqrMagnitude(); }

float DistanceRound(std::int32_t a, std::int32_t b) {
  // Squares of up to 65535 overflow 32 bits: they are summed in 64.
  const std::int64_t dx = X(a) - X(b);
  const std::int64_t dy = Y(a) - Y(b);
  return static_cast<float>(dx * dx + dy * dy);
}

bool RoundEqual(const Vector2& a, const Vector2& b) { return Within(a.x, b.x) && Within(a.y, b.y); }
bool RoundEqual(const Vector3& a, const Vector3& b) {
  return Within(a.x, b.x) && Within(a.y, b.y) && Within(a.z, b.z);
}
// Compares component by component, so q and -q count as different although they stand for the same
// rotation.
bool RoundEqual(const Quaternion& a, const Quaternion& b) {
  return Within(a.x, b.x) && Within(a.y, b.y) && Within(a.z, b.z) && Within(a.w, b.w);
}
bool RoundEqual(float a, float b) { return Within(a, b); }

Vector2Int XY(std::int32_t val) { return {X(val), Y(val)}; }
// C++20 defines >> of a negative value as the arithmetic shift.
std::int32_t X(std::int32_t val) { return val >> 16; }
// The cast to 16 bits restores the sign of the low half: 0x0003FFFF unpacks to x 3 and y -1.
std::int32_t Y(std::int32_t val) { return static_cast<std::int16_t>(static_cast<std::uint32_t>(val) & 0xFFFFu); }

namespace {
// The order is fixed: below and above, the right column upwards, then the left column from the
// top, the bottom and the middle. The centre is left out.
template <class P, class N>
std::vector<P> EightAround(P p, N g) {
  return {P(p.x, p.y - g),     P(p.x, p.y + g),     P(p.x + g, p.y - g), P(p.x + g, p.y),
          P(p.x + g, p.y + g), P(p.x - g, p.y + g), P(p.x - g, p.y - g), P(p.x - g, p.y)};
}
}  // namespace

std::vector<Vector2Int> EightRound(Vector2Int p, std::int32_t gap) { return EightAround(p, gap); }
std::vector<Vector2> EightRound(Vector2 p, std::int32_t gap) { return EightAround(p, static_cast<float>(gap)); }

Vector3 GetCellCenterWorld(const Tilemap& map, int x, int y, int z) { return map.GetCellCenterWorld({x, y, z}); }

Vector2 CurClickPosition(Transform& parent, bool worldCamera) {
  Vector3 point = PointerScreenPoint();
  if (worldCamera) {
    Camera* camera = MainCamera("CurClickPosition");
    if (!camera) return {};
    point = camera->ScreenToWorldPoint(point);
  }
  // Without worldCamera the screen point is used directly as a world point, which fits a parent
  // whose world units are screen pixels.
  const Vector3 local = parent.InverseTransformPoint(point);
  return {local.x, local.y};
}

bool CheckIsInCarmera(const Transform& transform) {
  Camera* camera = MainCamera("CheckIsInCarmera");
  if (!camera) return false;
  const Vector3 v = camera->WorldToViewportPoint(transform.position());
  // Only the transform's position is tested, not its extent, and a point exactly on the edge
  // counts as outside.
  return v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1;
}

bool CheckInRange(const RectTransform& self, const RectTransform& other) {
  Camera* camera = MainCamera("CheckInRange");
  if (!camera) return false;
  const Vector3 a = camera->WorldToScreenPoint(self.position());
  const Vector3 b = camera->WorldToScreenPoint(other.position());
  const float w = (self.sizeDelta().x + other.sizeDelta().x) / 2;
  const float h = (self.sizeDelta().y + other.sizeDelta().y) / 2;
  // The limit is the diagonal of the two averaged sizes, so this tests a radius and not whether
  // the rectangles overlap. Two 100 by 100 rectangles are in range up to about 141.
  return std::sqrt((a - b).sqrMagnitude()) <= std::sqrt(w * w + h * h);
}

Vector3 ObjPositonToUILocalPosition(const Transform& obj, const Transform& parentOfChild) {
  Camera* camera = MainCamera("ObjPositonToUILocalPosition");
  if (!camera) return {};
  return parentOfChild.InverseTransformPoint(camera->WorldToScreenPoint(obj.position()));
}

Vector3 ObjPositonToUILocalPosition(const Transform& obj) {
  Camera* camera = MainCamera("ObjPositonToUILocalPosition");
  if (!camera) return {};
  return camera->ScreenToWorldPoint(camera->WorldToScreenPoint(obj.position()));
}

// Windows uses the mouse position and other platforms need a touch. Every early return leaves the
// transform where it was.
void ObjCastRayPosition(Transform& transform, std::string_view tag) {
  const RuntimePlatform platform = Application::platform();
  Vector3 screen;
  if (platform == RuntimePlatform::WindowsPlayer || platform == RuntimePlatform::WindowsEditor) {
    screen = Input::mousePosition();
  } else {
    if (Input::touchCount() == 0) return;
    const Vector2 p = Input::GetTouch(0).position;
    screen = {p.x, p.y, 0};
  }
  Camera* camera = MainCamera("ObjCastRayPosition");
  if (!camera) return;
  RaycastHit hit;
  if (!Physics::Raycast(camera->ScreenPointToRay(screen), hit)) return;
  if (!hit.transform || !hit.transform->gameObject()->CompareTag(tag)) return;
  // Places the object 0.1 above the hit point.
  transform.SetPosition(hit.point + Vector3(0, 0.1f, 0));
}

Vector3 Parabola(const Vector3& start, const Vector3& end, float height, float t) {
  Vector3 p = Vector3::Lerp(start, end, t);
  // The added height is zero at t = 0 and t = 1 and peaks halfway: with height 100 and t = 0.5 it
  // is 4 * 100 * 0.25 = 100.
  p.y += 4 * height * (t - t * t);
  return p;
}

Vector2 Parabola(const Vector2& start, const Vector2& end, float height, float t) {
  Vector2 p = Vector2::Lerp(start, end, t);
  p.y += 4 * height * (t - t * t);
  return p;
}

Tween DoParabola(Transform& self, const Vector3& endPosition, float duration) {
  const Vector3 start = self.position();
  // The tween moves a value of its own; the position follows it.
  auto value = std::make_shared<float>(0.0f);
  // The tween can outlive the transform, so each callback asks the reference again and skips the
  // move when it yields null.
  Ref<Transform> target(&self);
  return TweenManager::To<float>(
             [value] { return *value; },
             [value, target, start, endPosition](float v) {
               *value = v;
               if (Transform* t = target.get()) t->SetPosition(Parabola(start, endPosition, 100, v));
             },
             1.0f, duration)
      .SetEase(Ease::Linear)
      .SetTarget(&self)
      .OnComplete([target, endPosition] {
        // Sets the end position directly, so the final place does not depend on the parabola's
        // float arithmetic.
        if (Transform* t = target.get()) t->SetPosition(endPosition);
      });
}

// The three weights add up to 1, so t = 0 gives p0 and t = 1 gives p2, while p1 only pulls the
// curve: at 0.5 they are 0.25, 0.5 and 0.25.
Vector3 CalculateCubicBezierPoint(float t, const Vector3& p0, const Vector3& p1, const Vector3& p2) {
  const float u = 1 - t;
  return u * u * p0 + 2 * u * t * p1 + t * t * p2;
}

std::vector<Vector3> DrawCurve(const Vector3& start, const Vector3& end, int count) {
  std::vector<Vector3> points;
  // Drawn before the count check, so even a call that returns no points takes one value from the
  // random sequence.
  const float r = Random::Range(0.1f, 0.5f);
  if (count <= 0) return points;
  const Vector3 control(start.x + end.x, (start.y + end.y) * r, start.z + end.z);
  points.reserve(static_cast<std::size_t>(count));
  // Starts at 1, so the start point is left out and the last point is the end: a count of 4
  // samples 0.25, 0.5, 0.75 and 1.
  for (int i = 1; i <= count; ++i)
    points.push_back(CalculateCubicBezierPoint(static_cast<float>(i) / static_cast<float>(count), start, control, end));
  return points;
}

}  // namespace vexora::UtilsExtend
