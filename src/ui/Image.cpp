#include "vexora/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "vexora/core/Mathf.h"
#include "vexora/ui/Canvas.h"
#include "vexora/ui/CanvasRenderer.h"
#include "vexora/ui/RectTransform.h"
#include "vexora/ui/UiMesh.h"

namespace vexora {
namespace {

// Maps points of `area` to texture coordinates of `uv`.
struct UvMap {
  Rect area, uv;
  Vector2 operator()(const Vector2& p) const {
    const float u = area.width != 0 ? (p.x - area.x) / area.width : 0;
    const float v = area.height != 0 ? (p.y - area.y) / area.height : 0;
    return {uv.x + u * uv.width, uv.y + v * uv.height};
  }
};

void AddRect(UiMesh& mesh, const Rect& r, const Rect& uv, const Color& c) {
  if (r.width <= 0 || r.height <= 0) return;
  const Vector2 pos[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
  const Vector2 tex[4] = {{uv.xMin(), uv.yMin()}, {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}};
  mesh.AddQuad(pos, tex, c);
}

// Where the ray from `c` at `degrees` leaves the rectangle `r` (c inside or
// on its border).
Vector2 Exit(const Rect& r, const Vector2& c, float degrees) {
  const float rad = degrees * Mathf::Deg2Rad;
  const float dx = std::cos(rad), dy = std::sin(rad);
  float t = 1e30f;
  if (dx > 1e-6f) t = std::min(t, (r.xMax() - c.x) / dx);
  if (dx < -1e-6f) t = std::min(t, (r.xMin() - c.x) / dx);
  if (dy > 1e-6f) t = std::min(t, (r.yMax() - c.y) / dy);
  if (dy < -1e-6f) t = std::min(t, (r.yMin() - c.y) / dy);
  if (t > 1e29f) t = 0;
  return {c.x + dx * t, c.y + dy * t};
}

// The part of `r` swept from `start` by `sweep` degrees (negative:
// clockwise) about `c`, as a fan from c.
std::vector<Vector2> Sector(const Rect& r, const Vector2& c, float start, float sweep) {
  std::vector<Vector2> pts{c};
  if (std::fabs(sweep) < 1e-4f) return pts;
  std::vector<float> angles{start};
  const Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
  std::vector<float> inside;
  for (const Vector2& k : corners) {
    const Vector2 d = k - c;
    if (d.sqrMagnitude() < 1e-8f) continue;
    float a = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
    // The corner's offset from start along the sweep's direction, in [0, 360).
    float off = sweep > 0 ? a - start : start - a;
    off = std::fmod(std::fmod(off, 360.0f) + 360.0f, 360.0f);
    if (off > 0 && off < std::fabs(sweep)) inside.push_back(off);
  }
  std::sort(inside.begin(), inside.end());
  for (float off : inside) angles.push_back(sweep > 0 ? start + off : start - off);
  angles.push_back(start + sweep);
  for (float a : angles) pts.push_back(Exit(r, c, a));
  return pts;
}

}  // namespace

void Image::SetSprite(Sprite* s) {
  if (sprite_.get() == s) return;
  sprite_ = s;
  SetVerticesDirty();
}
void Image::SetType(Type t) {
  type_ = t;
  SetVerticesDirty();
}
void Image::SetFillMethod(FillMethod m) {
  fill_method_ = m;
  SetVerticesDirty();
}
void Image::SetFillOrigin(int origin) {
  fill_origin_ = origin;
  SetVerticesDirty();
}
void Image::SetFillAmount(float value) {
  const float v = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
  if (v == fill_amount_) return;
  fill_amount_ = v;
  SetVerticesDirty();
}
void Image::SetFillClockwise(bool cw) {
  fill_clockwise_ = cw;
  SetVerticesDirty();
}
void Image::SetPreserveAspect(bool on) {
  preserve_aspect_ = on;
  SetVerticesDirty();
}

float Image::pixelsPerUnit() const {
  const float sprite_ppu = sprite_ ? sprite_->pixelsPerUnit() : 100.0f;
  const Canvas* c = canvas();
  const float reference = c ? c->referencePixelsPerUnit : 100.0f;
  const float ppu = reference > 0 ? sprite_ppu / reference : 1.0f;
  return ppu * (pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f);
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite_) return;
  const float ppu = pixelsPerUnit();
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(Vector2(sprite_->rect().width / ppu, sprite_->rect().height / ppu));
  SetVerticesDirty();
}

void Image::UpdateTexture(CanvasRenderer& renderer) const {
  renderer.SetTexture(sprite_ ? sprite_->texture().get() : nullptr);
}

void Image::OnPopulateMesh(UiMesh& mesh) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  Rect uv(0, 0, 1, 1);
  Vector2 native(r.width, r.height);
  if (sprite_) {
    const Rect sr = sprite_->rect();
    native = Vector2(sr.width, sr.height);
    if (Texture2D* tex = sprite_->texture().get(); tex && tex->width() > 0 && tex->height() > 0) {
      const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
      uv = Rect(sr.x / tw, sr.y / th, sr.width / tw, sr.height / th);
    }
  }
  const Color c = color();

  if (preserve_aspect_ && sprite_ && native.x > 0 && native.y > 0 && (type_ == Type::Simple || type_ == Type::Filled)) {
    const float aspect = native.x / native.y;
    if (r.width / r.height > aspect) {
      const float w = r.height * aspect;
      r = Rect(r.x + (r.width - w) * rt->pivot().x, r.y, w, r.height);
    } else {
      const float h = r.width / aspect;
      r = Rect(r.x, r.y + (r.height - h) * rt->pivot().y, r.width, h);
    }
  }

  switch (type_) {
    case Type::Simple:
      AddRect(mesh, r, uv, c);
      return;
    case Type::Sliced: {
      const float ppu = pixelsPerUnit();
      // Border in canvas units, shrunk evenly when the rectangle is smaller.
      float bl = border.x / ppu, bb = border.y / ppu, br = border.z / ppu, bt = border.w / ppu;
      if (bl + br > r.width && bl + br > 0) {
        const float k = r.width / (bl + br);
        bl *= k;
        br *= k;
      }
      if (bb + bt > r.height && bb + bt > 0) {
        const float k = r.height / (bb + bt);
        bb *= k;
        bt *= k;
      }
      const float xs[4] = {r.xMin(), r.xMin() + bl, r.xMax() - br, r.xMax()};
      const float ys[4] = {r.yMin(), r.yMin() + bb, r.yMax() - bt, r.yMax()};
      const float us[4] = {uv.xMin(), uv.xMin() + (native.x > 0 ? border.x / native.x : 0) * uv.width,
                           uv.xMax() - (native.x > 0 ? border.z / native.x : 0) * uv.width, uv.xMax()};
      const float vs[4] = {uv.yMin(), uv.yMin() + (native.y > 0 ? border.y / native.y : 0) * uv.height,
                           uv.yMax() - (native.y > 0 ? border.w / native.y : 0) * uv.height, uv.yMax()};
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
          if (x == 1 && y == 1 && !fillCenter) continue;
          AddRect(mesh, Rect::MinMaxRect(xs[x], ys[y], xs[x + 1], ys[y + 1]),
                  Rect::MinMaxRect(us[x], vs[y], us[x + 1], vs[y + 1]), c);
        }
      return;
    }
    case Type::Tiled: {
      const float ppu = pixelsPerUnit();
      const float tw = native.x / ppu, th = native.y / ppu;
      if (tw <= 0 || th <= 0) return;
      // Guard against a runaway tile count from a tiny sprite.
      const double count = std::ceil(r.width / tw) * std::ceil(r.height / th);
      if (count > 65536) return;
      for (float y = r.yMin(); y < r.yMax() - 1e-4f; y += th)
        for (float x = r.xMin(); x < r.xMax() - 1e-4f; x += tw) {
          const float x2 = std::min(x + tw, r.xMax()), y2 = std::min(y + th, r.yMax());
          const Rect tile_uv(uv.x, uv.y, uv.width * (x2 - x) / tw, uv.height * (y2 - y) / th);
          AddRect(mesh, Rect::MinMaxRect(x, y, x2, y2), tile_uv, c);
        }
      return;
    }
    case Type::Filled:
      break;
  }

  const float amount = fill_amount_;
  if (amount <= 0) return;
  const UvMap map{r, uv};
  if (fill_method_ == FillMethod::Horizontal || fill_method_ == FillMethod::Vertical) {
    Rect part = r;
    if (fill_method_ == FillMethod::Horizontal) {
      part.width = r.width * amount;
      if (fill_origin_ == 1) part.x = r.xMax() - part.width;
    } else {
      part.height = r.height * amount;
      if (fill_origin_ == 1) part.y = r.yMax() - part.height;
    }
    const Vector2 a = map(part.min()), b = map(part.max());
    AddRect(mesh, part, Rect::MinMaxRect(a.x, a.y, b.x, b.y), c);
    return;
  }
  // Radial: the interior angles (counter-clockwise from lo to hi) about the
  // centre point of the origin.
  const int o = ((fill_origin_ % 4) + 4) % 4;
  Vector2 centre = r.center();
  float lo = 0, span = 360;
  if (fill_method_ == FillMethod::Radial90) {
    const Vector2 corner[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    centre = corner[o];
    lo = std::array<float, 4>{0, 270, 180, 90}[static_cast<std::size_t>(o)];
    span = 90;
  } else if (fill_method_ == FillMethod::Radial180) {
    const Vector2 edge[4] = {{r.center().x, r.yMin()}, {r.xMin(), r.center().y}, {r.center().x, r.yMax()},
                             {r.xMax(), r.center().y}};
    centre = edge[o];
    lo = std::array<float, 4>{0, 270, 180, 90}[static_cast<std::size_t>(o)];
    span = 180;
  } else {
    lo = std::array<float, 4>{270, 0, 90, 180}[static_cast<std::size_t>(o)];
  }
  const float start = fill_clockwise_ ? lo + span : lo;
  const float sweep = (fill_clockwise_ ? -span : span) * amount;
  std::vector<Vector2> pts = Sector(r, centre, start, sweep);
  std::vector<Vector2> tex;
  tex.reserve(pts.size());
  for (const Vector2& p : pts) tex.push_back(map(p));
  mesh.AddPolygon(pts, tex, c);
}

}  // namespace vexora
