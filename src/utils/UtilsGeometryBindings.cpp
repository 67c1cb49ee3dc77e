// UtilsExtend's geometry for the scripts (module "utils"); vectors and
// rotations are tables {x=, y=, z=[, w=]}:
//
//   AngleByVector(start, end [, plusVal]) -> {x, y, z, w}
//   DirectionToDegrees(degrees) -> {x, y}
//   DistanceNoSqrt(a, b), DistanceRound(cellA, cellB)
//   RoundEqual(a, b)            numbers, or vectors / rotations component-wise
//   XY(cell) -> x, y;  X(cell), Y(cell)
//   EightRound(p [, gap]) -> list of {x, y} (whole numbers when p's are)
//   GetCellCenterWorld(tilemap [, x, y, z]) -> {x, y, z}
//   CurClickPosition(parent [, worldCamera]) -> {x, y}
//   CheckIsInCarmera(obj), CheckInRange(rectA, rectB) -> bool
//   ObjPositonToUILocalPosition(obj [, parentOfChild]) -> {x, y, z}
//   ObjCastRayPosition(obj, tag)
//   Parabola(start, end, height, t), CalculateCubicBezierPoint(t, p0, p1, p2)
//   DoParabola(obj, endPosition, duration) -> Tween
//   DrawCurve(start, end [, count]) -> list of {x, y, z}

#include <cmath>

#include "utils/detail/ScriptArgs.h"
#include "vexora/core/Transform.h"
#include "vexora/render/Tilemap.h"
#include "vexora/ui/RectTransform.h"
#include "vexora/utils/UtilsExtendGeometry.h"

namespace vexora::detail {
namespace {

// Only a nil argument takes the fallback; anything else is read as a number. Argument positions
// count from 1.
float NumberOr(ScriptCall& c, int i, float fallback) {
  return c.IsNil(i) ? fallback : static_cast<float>(c.Number(i));
}

// Wraps the items as a table's positional part, as opposed to the named fields set with AddField.
ScriptDatum List(std::vector<ScriptDatum> items) {
  ScriptDatum list;
  list.type = ScriptType::Table;
  list.list = std::move(items);
  return list;
}

// The optional third argument is an extra value handed on with the two points, 0 when omitted.
void AngleByVector(ScriptCall& c) {
  const Vector3 a = VectorAt(c, 1), b = VectorAt(c, 2);
  c.PushDatum(QuaternionDatum(UtilsExtend::AngleByVector(a, b, NumberOr(c, 3, 0))));
}
void DirectionToDegrees(ScriptCall& c) {
  c.PushDatum(VectorDatum(UtilsExtend::DirectionToDegrees(static_cast<float>(c.Number(1)))));
}
void DistanceNoSqrt(ScriptCall& c) { c.PushNumber(UtilsExtend::DistanceNoSqrt(VectorAt(c, 1), VectorAt(c, 2))); }
// Cells are single integers that hold both coordinates; XY, X and Y take them apart.
void DistanceRound(ScriptCall& c) { c.PushNumber(UtilsExtend::DistanceRound(c.Int32(1), c.Int32(2))); }
void RoundEqual(ScriptCall& c) {
  // The first argument alone decides the form. Vectors and rotations both take the table branch
  // and are read as quaternions; otherwise both arguments must be numbers.
  if (c.TypeOf(1) == ScriptType::Table)
    c.PushBoolean(UtilsExtend::RoundEqual(QuaternionAt(c, 1), QuaternionAt(c, 2)));
  else
    c.PushBoolean(UtilsExtend::RoundEqual(static_cast<float>(c.Number(1)), static_cast<float>(c.Number(2))));
}
// Pushes two separate results, x before y, not a table; scripts depend on that order.
void XY(ScriptCall& c) {
  const Vector2Int p = UtilsExtend::XY(c.Int32(1));
  c.PushInteger(p.x);
  c.PushInteger(p.y);
}
void X(ScriptCall& c) { c.PushInteger(UtilsExtend::X(c.Int32(1))); }
void Y(ScriptCall& c) { c.PushInteger(UtilsExtend::Y(c.Int32(1))); }
void EightRound(ScriptCall& c) {
  const Vector3 p = VectorAt(c, 1);
  // The distance to the neighbours is 1 when the script leaves it out.
  const std::int32_t gap = c.IsNil(2) ? 1 : c.Int32(2);
  std::vector<ScriptDatum> points;
  // Both coordinates must be whole for the integer form: (2, 3) gives integer points, while (2.5,
  // 3) gives floating ones. The z of the argument is not used.
  const bool whole = std::floor(p.x) == p.x && std::floor(p.y) == p.y;
  if (whole) {
    for (const Vector2Int& q : UtilsExtend::EightRound(Vector2Int(static_cast<int>(p.x), static_cast<int>(p.y)), gap)) {
      ScriptDatum t;
      t.type = ScriptType::Table;
      ScriptDatum x, y;
      x.type = y.type = ScriptType::Integer;
      // A datum has separate integer and number members, so both are set and a reader of either
      // finds the same value.
      x.integer = q.x, x.number = q.x;
      y.integer = q.y, y.number = q.y;
      t.AddField("x", x);
      t.AddField("y", y);
      points.push_back(std::move(t));
    }
  } else {
    for (const Vector2& q : UtilsExtend::EightRound(Vector2(p.x, p.y), gap)) points.push_back(VectorDatum(q));
  }
  c.PushDatum(List(std::move(points)));
}
void GetCellCenterWorld(ScriptCall& c) {
  const auto& map = TypedAt<Tilemap>(c, 1, "Tilemap");
  // Each cell coordinate defaults to 0 on its own, so passing only the tilemap asks for cell (0,
  // 0, 0).
  const auto at = [&](int i) { return c.IsNil(i) ? 0 : c.Int32(i); };
  c.PushDatum(VectorDatum(UtilsExtend::GetCellCenterWorld(map, at(2), at(3), at(4))));
}
void CurClickPosition(ScriptCall& c) {
  Transform& parent = TransformAt(c, 1);
  // The nil test comes first, so an omitted flag counts as false without being read as a boolean.
  c.PushDatum(VectorDatum(UtilsExtend::CurClickPosition(parent, !c.IsNil(2) && c.Boolean(2))));
}
void CheckIsInCarmera(ScriptCall& c) { c.PushBoolean(UtilsExtend::CheckIsInCarmera(TransformAt(c, 1))); }
void CheckInRange(ScriptCall& c) {
  const auto& a = TypedAt<RectTransform>(c, 1, "RectTransform");
  const auto& b = TypedAt<RectTransform>(c, 2, "RectTransform");
  c.PushBoolean(UtilsExtend::CheckInRange(a, b));
}
void ObjPositonToUILocalPosition(ScriptCall& c) {
  Transform& obj = TransformAt(c, 1);
  // The presence of the second argument picks the overload, and it is read as a transform only in
  // that case.
  c.PushDatum(VectorDatum(c.IsNil(2) ? UtilsExtend::ObjPositonToUILocalPosition(obj)
                                     : UtilsExtend::ObjPositonToUILocalPosition(obj, TransformAt(c, 2))));
}
// Pushes no result to the script.
void ObjCastRayPosition(ScriptCall& c) {
  Transform& t = TransformAt(c, 1);
  UtilsExtend::ObjCastRayPosition(t, c.Text(2));
}
// The argument order is start, end, height and then t, with t last.
void Parabola(ScriptCall& c) {
  const Vector3 a = VectorAt(c, 1), b = VectorAt(c, 2);
  c.PushDatum(
      VectorDatum(UtilsExtend::Parabola(a, b, static_cast<float>(c.Number(3)), static_cast<float>(c.Number(4)))));
}
void DoParabola(ScriptCall& c) {
  Transform& t = TransformAt(c, 1);
  const Vector3 end = VectorAt(c, 2);
  // The script gets the running tween through PushTween, not a position as with Parabola.
  PushTween(c, UtilsExtend::DoParabola(t, end, static_cast<float>(c.Number(3))));
}
void CalculateCubicBezierPoint(ScriptCall& c) {
  // Here t is the first argument and the points follow, the reverse of Parabola.
  const float t = static_cast<float>(c.Number(1));
  const Vector3 p0 = VectorAt(c, 2), p1 = VectorAt(c, 3), p2 = VectorAt(c, 4);
  c.PushDatum(VectorDatum(UtilsExtend::CalculateCubicBezierPoint(t, p0, p1, p2)));
}
void DrawCurve(ScriptCall& c) {
  const Vector3 a = VectorAt(c, 1), b = VectorAt(c, 2);
  std::vector<ScriptDatum> points;
  // An omitted count becomes 150. The points go into the list in the order in which DrawCurve
  // returns them.
  for (const Vector3& p : UtilsExtend::DrawCurve(a, b, c.IsNil(3) ? 150 : c.Int32(3)))
    points.push_back(VectorDatum(p));
  c.PushDatum(List(std::move(points)));
}

}  // namespace

// The strings are the names scripts use, so changing one breaks its callers, while the C++ names
// can change freely. The unqualified functions are the wrappers above, not their namesakes in
// UtilsExtend; this is also why the wrappers qualify their calls, as a bare name would find the
// wrapper itself. A new binding needs a wrapper, an entry in this chain and a line in the list at
// the top.
void DeclareUtilsGeometryBindings(BindingModule& module) {
  module.Class("UtilsExtend")
      .Function("AngleByVector", &AngleByVector)
      .Function("DirectionToDegrees", &DirectionToDegrees)
      .Function("DistanceNoSqrt", &DistanceNoSqrt)
      .Function("DistanceRound", &DistanceRound)
      .Function("RoundEqual", &RoundEqual)
      .Function("XY", &XY)
      .Function("X", &X)
      .Function("Y", &Y)
      .Function("EightRound", &EightRound)
      .Function("GetCellCenterWorld", &GetCellCenterWorld)
      .Function("CurClickPosition", &CurClickPosition)
      .Function("CheckIsInCarmera", &CheckIsInCarmera)
      .Function("CheckInRange", &CheckInRange)
      .Function("ObjPositonToUILocalPosition", &ObjPositonToUILocalPosition)
      .Function("ObjCastRayPosition", &ObjCastRayPosition)
      .Function("Parabola", &Parabola)
      .Function("DoParabola", &DoParabola)
      .Function("CalculateCubicBezierPoint", &CalculateCubicBezierPoint)
      .Function("DrawCurve", &DrawCurve);
}

}  // namespace vexora::detail
