#pragma once
// Triangles that draw a sprite into a rectangle: simple, nine-slice, tiled
// and filled. Positions are in whatever 2D space the caller draws in (target
// pixels for the interface, local units for world sprites), y up; texture
// coordinates are normalised, (0, 0) at the texture's bottom-left, as the
// Texture2D stores its pixels. Every function appends triangles (three
// vertices each, no index list) to `out`, so one scratch vector serves a
// whole frame without allocating once it has grown.
//
// A flipped sprite is a uv rectangle with a negative width or height.

#include <vector>

#include "vexora/core/Rect.h"
#include "vexora/core/Vector2.h"
#include "vexora/core/Vector4.h"

namespace vexora {

class Sprite;

struct SpriteVertex {
  Vector2 position;
  Vector2 uv;
};

// How a filled image hides part of itself.
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

// Where the fill starts, by method:
//   Horizontal: 0 left, 1 right          Vertical: 0 bottom, 1 top
//   Radial90:   0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right (the pivot corner)
//   Radial180:  0 bottom, 1 left, 2 top, 3 right (the pivot edge's middle)
//   Radial360:  0 bottom, 1 right, 2 top, 3 left (the direction the sweep starts at)
// Radial fills sweep clockwise or counter-clockwise as seen on screen.
struct FillSettings {
  FillMethod method = FillMethod::Horizontal;
  int origin = 0;
  float amount = 1.0f;  // clamped to [0, 1]
  bool clockwise = true;
};

class SpriteGeometry {
 public:
  // Most tiles one Tiled call emits; past it the rest of the rectangle is
  // left empty (a tiny tile in a huge rectangle would stall a frame).
  static constexpr int kMaxTiles = 16384;

  // The sprite's rectangle in normalised texture coordinates (all zero when
  // its texture is gone or empty).
  static Rect UvRect(const Sprite& sprite);
  // The sprite's border (left, bottom, right, top) as fractions of its
  // texture, for Sliced.
  static Vector4 UvBorder(const Sprite& sprite);
  // `uv` mirrored as asked.
  static Rect Flip(const Rect& uv, bool flip_x, bool flip_y);

  static void Simple(const Rect& dst, const Rect& uv, std::vector<SpriteVertex>& out);
  // Nine slices: `border` in destination units and `uv_border` in texture
  // fractions, each (left, bottom, right, top). When the rectangle is
  // smaller than its borders, the borders shrink in proportion.
  static void Sliced(const Rect& dst, const Rect& uv, const Vector4& border, const Vector4& uv_border,
                     bool fill_center, std::vector<SpriteVertex>& out);
  // Whole tiles of `tile` size from the bottom-left corner; the last row and
  // column are cut (with their texture coordinates), never stretched.
  static void Tiled(const Rect& dst, const Rect& uv, const Vector2& tile, std::vector<SpriteVertex>& out);
  static void Filled(const Rect& dst, const Rect& uv, const FillSettings& fill, std::vector<SpriteVertex>& out);
};

}  // namespace vexora
