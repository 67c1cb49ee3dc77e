#pragma once
// UtilsExtend, geometry theme: angles and directions, squared distances,
// tolerant equality, packed grid cells and their eight neighbours,
// positions through the main camera and the input, a ray cast from the
// pointer, and curves (a parabola and its tween, a quadratic Bezier path).
//
// Screen points are pixels from the bottom-left corner with depth 0. The
// pointer is the first active touch, else the mouse. The functions that
// need the main camera log an error and return a zero (or false, or do
// nothing) when there is none. Main thread only, except the pure functions
// (angles, distances, cells, curves), which touch no engine state.

#include <cstdint>
#include <string_view>
#include <vector>

#include "vexora/core/Quaternion.h"
#include "vexora/core/Vector2.h"
#include "vexora/core/Vector2Int.h"
#include "vexora/core/Vector3.h"
#include "vexora/core/Vector3Int.h"
#include "vexora/tween/Tween.h"

namespace vexora {
class RectTransform;
class Tilemap;
class Transform;
}  // namespace vexora

namespace vexora::UtilsExtend {

// The tolerance of every RoundEqual.
inline constexpr float EPSINON = 1e-6f;

// --- Angles and directions ---------------------------------------------------

// The rotation about z that turns +x towards endPoint - startPoint, plus
// plusVal degrees (the sprite's own drawing direction).
Quaternion AngleByVector(Vector2 startPoint, Vector2 endPoint, float plusVal = 0);
// (cos, sin) of the angle. Despite the parameter's name the angle is in
// degrees, as every caller passes it.
Vector2 DirectionToDegrees(float radians);

// --- Distances and equality ----------------------------------------------------

// The squared distance; no square root is taken.
float DistanceNoSqrt(const Vector3& a, const Vector3& b);
float DistanceNoSqrt(const Vector2& a, const Vector2& b);
// dx * dx + dy * dy of two packed cells (exact in 64-bit integers, so cells
// at opposite ends of the range do not wrap).
float DistanceRound(std::int32_t a, std::int32_t b);
// Every component within EPSINON (inclusive).
bool RoundEqual(const Vector2& a, const Vector2& b);
bool RoundEqual(const Vector3& a, const Vector3& b);
bool RoundEqual(const Quaternion& a, const Quaternion& b);
bool RoundEqual(float a, float b);

// --- Packed cells ----------------------------------------------------------------
// A packed cell holds x in its high 16 bits (read with an arithmetic shift,
// so the sign is kept) and y in its low 16 bits (read as a signed 16-bit
// value); both lie in -32768..32767.

Vector2Int XY(std::int32_t val);
std::int32_t X(std::int32_t val);
std::int32_t Y(std::int32_t val);
// The eight points at distance gap around p, in the fixed order: below,
// above, lower right, right, upper right, upper left, lower left, left.
std::vector<Vector2Int> EightRound(Vector2Int p, std::int32_t gap = 1);
std::vector<Vector2> EightRound(Vector2 p, std::int32_t gap = 1);

// --- Positions through the main camera and the input ---------------------------

// The world position of the centre of cell (x, y, z) of the tile map.
Vector3 GetCellCenterWorld(const Tilemap& map, int x = 0, int y = 0, int z = 0);
// The pointer in `parent`'s local space (x and y of the local point). With
// worldCamera the main camera first turns the screen point into a world
// point; without it the screen point itself is taken into parent's space,
// which suits canvases drawn in screen space.
Vector2 CurClickPosition(Transform& parent, bool worldCamera = false);
// Whether the object's world position lies strictly inside the main
// camera's view: 0 < x < 1 and 0 < y < 1 in viewport coordinates. Depth
// is not tested.
bool CheckIsInCarmera(const Transform& transform);
// Whether the two rectangles' screen points (by the main camera) lie within
// the diagonal of their mean size (from their sizeDelta), depth included.
bool CheckInRange(const RectTransform& self, const RectTransform& other);
// obj's screen point (by the main camera) in parentOfChild's local space:
// puts an element of a screen-space canvas over a world object.
Vector3 ObjPositonToUILocalPosition(const Transform& obj, const Transform& parentOfChild);
// obj's world position to the screen and back: the same point to rounding.
Vector3 ObjPositonToUILocalPosition(const Transform& obj);
// Casts a ray from the main camera through the pointer (the mouse on
// Windows players and editors, the first touch elsewhere) with no length
// limit and the default layers; when the first hit is tagged `tag`, moves
// `transform` to the hit point raised by 0.1 on y. Without a touch (where
// one is needed) or a main camera nothing changes.
void ObjCastRayPosition(Transform& transform, std::string_view tag);

// --- Curves ------------------------------------------------------------------------

// The straight line from start to end at t clamped to 0..1, plus the arc
// 4 * height * (t - t * t) on y with t unclamped.
Vector3 Parabola(const Vector3& start, const Vector3& end, float height, float t);
Vector2 Parabola(const Vector2& start, const Vector2& end, float height, float t);
// Moves self's world position along Parabola(start, endPosition, 100, v)
// for v from 0 to 1 (linear) over duration seconds, ending exactly on
// endPosition. The tween has self as its target.
Tween DoParabola(Transform& self, const Vector3& endPosition, float duration);
// The quadratic Bezier point (1-t)^2 p0 + 2(1-t)t p1 + t^2 p2, t unclamped.
// Three control points despite the name.
Vector3 CalculateCubicBezierPoint(float t, const Vector3& p0, const Vector3& p1, const Vector3& p2);
// `count` points of a random arc from start to end: the control point is
// (start.x + end.x, (start.y + end.y) * r, start.z + end.z) with r drawn
// from the engine's shared generator in 0.1..0.5; the points are at
// t = 1/count .. 1, so the first is one step from start and the last is
// end. Empty for a count of 0 or less.
std::vector<Vector3> DrawCurve(const Vector3& start, const Vector3& end, int count = 150);

}  // namespace vexora::UtilsExtend
