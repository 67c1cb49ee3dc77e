#include "vexora/render/SpriteGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "render/detail/SmallSort.h"
#include "vexora/assets/Sprite.h"
#include "vexora/assets/Texture2D.h"

namespace vexora {

namespace {

constexpr float kPi = 3.14159265358979f;

// The texture coordinate of a point inside dst.
Vector2 UvAt(const Rect& dst, const Rect& uv, const Vector2& p) {
  float tx = dst.width != 0 ? (p.x - dst.x) / dst.width : 0.0f;
  float ty = dst.height != 0 ? (p.y - dst.y) / dst.height : 0.0f;
  return {uv.x + tx * uv.width, uv.y + ty * uv.height};
}

void Triangle(const Rect& dst, const Rect& uv, const Vector2& a, const Vector2& b, const Vector2& c,
              std::vector<SpriteVertex>& out) {
  out.push_back({a, UvAt(dst, uv, a)});
  out.push_back({b, UvAt(dst, uv, b)});
  out.push_back({c, UvAt(dst, uv, c)});
}

// One quad with explicit texture coordinates at its corners, top-left
// first: SDL's software renderer draws a quad in this vertex order as an
// exact scaled copy, and any other order through its triangle rasteriser,
// which samples textures half a texel off.
void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
          std::vector<SpriteVertex>& out) {
  if (x0 == x1 || y0 == y1) return;
  SpriteVertex bl{{x0, y0}, {u0, v0}}, tl{{x0, y1}, {u0, v1}}, tr{{x1, y1}, {u1, v1}}, br{{x1, y0}, {u1, v0}};
  out.insert(out.end(), {tl, bl, br, tl, br, tr});
}

Vector2 Direction(float angle) { return {std::cos(angle), std::sin(angle)}; }

// Where a ray from p (inside or on the rectangle) leaves it.
Vector2 Exit(const Rect& r, const Vector2& p, const Vector2& d) {
  float t = 1e30f;
  if (std::fabs(d.x) > 1e-7f) t = std::min(t, std::max((r.xMin() - p.x) / d.x, (r.xMax() - p.x) / d.x));
  if (std::fabs(d.y) > 1e-7f) t = std::min(t, std::max((r.yMin() - p.y) / d.y, (r.yMax() - p.y) / d.y));
  if (t > 1e29f) t = 0;
  return {p.x + d.x * t, p.y + d.y * t};
}

// The part of the rectangle swept from `start` by `sweep` radians around
// `pivot` (a point of the rectangle: it is star-shaped from there, so a fan
// of triangles covers the sector exactly). Negative sweeps go clockwise.
void Sector(const Rect& dst, const Rect& uv, const Vector2& pivot, float start, float sweep,
            std::vector<SpriteVertex>& out) {
  const float dir = sweep < 0 ? -1.0f : 1.0f;
  const float span = std::fabs(sweep);
  std::array<std::pair<float, Vector2>, 6> points;
  int n = 0;
  points[n++] = {0.0f, Exit(dst, pivot, Direction(start))};
  const Vector2 corners[4] = {{dst.xMin(), dst.yMin()}, {dst.xMin(), dst.yMax()}, {dst.xMax(), dst.yMax()},
                              {dst.xMax(), dst.yMin()}};
  for (const Vector2& c : corners) {
    Vector2 d = c - pivot;
    if (d.sqrMagnitude() < 1e-12f) continue;
    float a = (std::atan2(d.y, d.x) - start) * dir;
    a = std::fmod(a, 2 * kPi);
    if (a < 0) a += 2 * kPi;
    if (a > 1e-6f && a < span - 1e-6f) points[n++] = {a, c};
  }
  points[n++] = {span, Exit(dst, pivot, Direction(start + sweep))};
  detail::SmallSort(points.data(), n, [](const auto& a, const auto& b) { return a.first < b.first; });
  for (int i = 0; i + 1 < n; ++i) Triangle(dst, uv, pivot, points[i].second, points[i + 1].second, out);
}

}  // namespace

namespace {
// The sprite's texture size; false when it has no texture or an empty one.
bool TextureSize(const Sprite& sprite, float& w, float& h) {
  Texture2D* texture = sprite.texture().get();
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return false;
  w = static_cast<float>(texture->width());
  h = static_cast<float>(texture->height());
  return true;
}
}  // namespace

Rect SpriteGeometry::UvRect(const Sprite& sprite) {
  float w = 0, h = 0;
  if (!TextureSize(sprite, w, h)) return {};
  const Rect& r = sprite.rect();
  return {r.x / w, r.y / h, r.width / w, r.height / h};
}

Vector4 SpriteGeometry::UvBorder(const Sprite& sprite) {
  float w = 0, h = 0;
  if (!TextureSize(sprite, w, h)) return {};
  const Vector4& b = sprite.border();
  return {b.x / w, b.y / h, b.z / w, b.w / h};
}

Rect SpriteGeometry::Flip(const Rect& uv, bool flip_x, bool flip_y) {
  Rect r = uv;
  if (flip_x) r = Rect(r.x + r.width, r.y, -r.width, r.height);
  if (flip_y) r = Rect(r.x, r.y + r.height, r.width, -r.height);
  return r;
}

void SpriteGeometry::Simple(const Rect& dst, const Rect& uv, std::vector<SpriteVertex>& out) {
  Quad(dst.xMin(), dst.yMin(), dst.xMax(), dst.yMax(), uv.x, uv.y, uv.x + uv.width, uv.y + uv.height, out);
}

void SpriteGeometry::Sliced(const Rect& dst, const Rect& uv, const Vector4& border, const Vector4& uv_border,
                            bool fill_center, std::vector<SpriteVertex>& out) {
  float l = std::max(border.x, 0.0f), b = std::max(border.y, 0.0f);
  float r = std::max(border.z, 0.0f), t = std::max(border.w, 0.0f);
  const float w = std::fabs(dst.width), h = std::fabs(dst.height);
  if (l + r > w && l + r > 0) {
    const float k = w / (l + r);
    l *= k;
    r *= k;
  }
  if (b + t > h && b + t > 0) {
    const float k = h / (b + t);
    b *= k;
    t *= k;
  }
  // Mirrored uv rectangles keep their borders on the mirrored side.
  const float su = uv.width < 0 ? -1.0f : 1.0f, sv = uv.height < 0 ? -1.0f : 1.0f;
  const float xs[4] = {dst.xMin(), dst.xMin() + l, dst.xMax() - r, dst.xMax()};
  const float ys[4] = {dst.yMin(), dst.yMin() + b, dst.yMax() - t, dst.yMax()};
  const float us[4] = {uv.x, uv.x + su * uv_border.x, uv.x + uv.width - su * uv_border.z, uv.x + uv.width};
  const float vs[4] = {uv.y, uv.y + sv * uv_border.y, uv.y + uv.height - sv * uv_border.w, uv.y + uv.height};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fill_center) continue;
      Quad(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1], out);
    }
}

void SpriteGeometry::Tiled(const Rect& dst, const Rect& uv, const Vector2& tile, std::vector<SpriteVertex>& out) {
  const float tw = std::fabs(tile.x), th = std::fabs(tile.y);
  if (!(tw > 0) || !(th > 0) || !std::isfinite(tw) || !std::isfinite(th)) return;
  const float x0 = dst.xMin(), y0 = dst.yMin(), x1 = dst.xMax(), y1 = dst.yMax();
  int emitted = 0;
  for (float y = y0; y < y1 && emitted < kMaxTiles; y += th) {
    const float ye = std::min(y + th, y1);
    const float fv = (ye - y) / th;
    for (float x = x0; x < x1 && emitted < kMaxTiles; x += tw, ++emitted) {
      const float xe = std::min(x + tw, x1);
      const float fu = (xe - x) / tw;
      Quad(x, y, xe, ye, uv.x, uv.y, uv.x + uv.width * fu, uv.y + uv.height * fv, out);
    }
  }
}

void SpriteGeometry::Filled(const Rect& dst, const Rect& uv, const FillSettings& fill,
                            std::vector<SpriteVertex>& out) {
  const float amount = std::isfinite(fill.amount) ? std::clamp(fill.amount, 0.0f, 1.0f) : 0.0f;
  if (amount <= 0) return;
  const int origin = fill.origin & 3;
  const float x0 = dst.xMin(), y0 = dst.yMin(), x1 = dst.xMax(), y1 = dst.yMax();
  switch (fill.method) {
    case FillMethod::Horizontal: {
      Rect part = dst;
      part.width = dst.width * amount;
      if (origin == 1) part.x = x1 - part.width;
      Quad(part.xMin(), y0, part.xMax(), y1, UvAt(dst, uv, {part.xMin(), y0}).x, uv.y,
           UvAt(dst, uv, {part.xMax(), y0}).x, uv.y + uv.height, out);
      return;
    }
    case FillMethod::Vertical: {
      Rect part = dst;
      part.height = dst.height * amount;
      if (origin == 1) part.y = y1 - part.height;
      Quad(x0, part.yMin(), x1, part.yMax(), uv.x, UvAt(dst, uv, {x0, part.yMin()}).y, uv.x + uv.width,
           UvAt(dst, uv, {x0, part.yMax()}).y, out);
      return;
    }
    default:
      break;
  }
  if (amount >= 1) {
    Simple(dst, uv, out);
    return;
  }
  const float cw = fill.clockwise ? -1.0f : 1.0f;  // y up: clockwise is a negative angle
  Vector2 pivot;
  float start = 0, range = 0;
  if (fill.method == FillMethod::Radial90) {
    const Vector2 corners[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    pivot = corners[origin];
    range = kPi / 2;
    // The two edges that meet at the pivot, as angles; a clockwise sweep
    // starts at the one counter-clockwise of the other.
    const float first[4] = {kPi / 2, 0, -kPi / 2, kPi};  // bl: up, tl: right, tr: down, br: left
    start = fill.clockwise ? first[origin] : first[origin] - range;
  } else if (fill.method == FillMethod::Radial180) {
    const Vector2 mids[4] = {{(x0 + x1) / 2, y0}, {x0, (y0 + y1) / 2}, {(x0 + x1) / 2, y1}, {x1, (y0 + y1) / 2}};
    pivot = mids[origin];
    range = kPi;
    const float first[4] = {kPi, kPi / 2, 0, -kPi / 2};  // bottom: from the left, left: from the top, ...
    start = fill.clockwise ? first[origin] : first[origin] - range;
  } else {
    pivot = {(x0 + x1) / 2, (y0 + y1) / 2};
    range = 2 * kPi;
    const float dirs[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
    start = dirs[origin];
  }
  Sector(dst, uv, pivot, start, cw * range * amount, out);
}

}  // namespace vexora
