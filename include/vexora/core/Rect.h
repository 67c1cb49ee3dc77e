#pragma once
// An axis-aligned rectangle: the corner (x, y) and a size, y up. Equality is
// exact.
//
// The edges are read with xMin() ... yMax() and written with SetXMin() ...
// SetYMax(); writing one edge keeps the opposite edge where it is (the size
// changes). SetPosition / SetCenter move the rectangle and keep its size.
// Contains() is half-open: the min edges are inside, the max edges are not.
// A negative width or height is allowed; then xMax() < xMin() and nothing
// is contained unless allowInverse is passed.

#include <string>

#include "vexora/core/Mathf.h"
#include "vexora/core/Vector2.h"
#include "vexora/core/Vector3.h"

namespace vexora {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
  constexpr Rect(const Vector2& position, const Vector2& size)
      : x(position.x), y(position.y), width(size.x), height(size.y) {}

  static const Rect zero;

  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr void SetXMin(float value) {
    float old_max = xMax();
    x = value;
    width = old_max - x;
  }
  constexpr void SetYMin(float value) {
    float old_max = yMax();
    y = value;
    height = old_max - y;
  }
  constexpr void SetXMax(float value) { width = value - x; }
  constexpr void SetYMax(float value) { height = value - y; }

  constexpr Vector2 position() const { return {x, y}; }
  constexpr void SetPosition(const Vector2& p) {
    x = p.x;
    y = p.y;
  }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr void SetSize(const Vector2& s) {
    width = s.x;
    height = s.y;
  }
  constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
  constexpr void SetCenter(const Vector2& c) {
    x = c.x - width / 2.0f;
    y = c.y - height / 2.0f;
  }
  constexpr Vector2 min() const { return {xMin(), yMin()}; }
  constexpr void SetMin(const Vector2& p) {
    SetXMin(p.x);
    SetYMin(p.y);
  }
  constexpr Vector2 max() const { return {xMax(), yMax()}; }
  constexpr void SetMax(const Vector2& p) {
    SetXMax(p.x);
    SetYMax(p.y);
  }

  constexpr bool Contains(const Vector2& point) const {
    return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
  }
  // z is ignored.
  constexpr bool Contains(const Vector3& point) const { return Contains(Vector2{point.x, point.y}); }
  // With allowInverse, a negative width or height counts as its mirror.
  constexpr bool Contains(const Vector3& point, bool allowInverse) const {
    return allowInverse ? Ordered().Contains(Vector2{point.x, point.y}) : Contains(point);
  }
  // True when the interiors intersect; touching edges do not overlap.
  constexpr bool Overlaps(const Rect& other) const {
    return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() && other.yMin() < yMax();
  }
  constexpr bool Overlaps(const Rect& other, bool allowInverse) const {
    return allowInverse ? Ordered().Overlaps(other.Ordered()) : Overlaps(other);
  }

 private:
  // The same area with a non-negative width and height.
  constexpr Rect Ordered() const {
    Rect r = *this;
    if (r.width < 0) {
      r.x += r.width;
      r.width = -r.width;
    }
    if (r.height < 0) {
      r.y += r.height;
      r.height = -r.height;
    }
    return r;
  }
};

inline constexpr Rect Rect::zero{0.0f, 0.0f, 0.0f, 0.0f};

constexpr bool operator==(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

// "(x:0.00, y:0.00, width:1.00, height:1.00)"
std::string ToString(const Rect& r);

}  // namespace vexora
