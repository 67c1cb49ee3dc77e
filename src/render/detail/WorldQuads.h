#pragma once
// Local 2D geometry of world renderers (sprites, tiles, particles) to
// target pixels, and its world bounds.

#include <vector>

#include "vexora/core/Matrix4x4.h"
#include "vexora/core/Rect.h"
#include "vexora/render/Bounds.h"
#include "vexora/render/RenderView.h"
#include "vexora/render/SpriteGeometry.h"

namespace vexora::detail {

struct WorldQuads {
  // The world box around a rectangle in the local z = 0 plane.
  static Bounds BoundsOf(const Rect& local, const Matrix4x4& local_to_world) {
    Bounds b(Vector3(local.center().x, local.center().y, 0), Vector3(local.width, local.height, 0));
    return b.Transformed(local_to_world);
  }
  static Rect Mirrored(const Rect& r, bool flip_x, bool flip_y) {
    return {flip_x ? -r.xMax() : r.x, flip_y ? -r.yMax() : r.y, r.width, r.height};
  }
  // In place: local positions (mirrored around the origin when asked) to
  // target pixels through the view.
  static void Project(std::vector<SpriteVertex>& v, const Matrix4x4& local_to_world, const RenderView& view,
                      bool flip_x = false, bool flip_y = false, std::size_t from = 0) {
    const float sx = flip_x ? -1.0f : 1.0f, sy = flip_y ? -1.0f : 1.0f;
    float a[6];
    if (view.PlaneToPixels(local_to_world, a)) {
      for (std::size_t i = from; i < v.size(); ++i) {
        const float x = v[i].position.x * sx, y = v[i].position.y * sy;
        v[i].position = Vector2(a[0] * x + a[1] * y + a[2], a[3] * x + a[4] * y + a[5]);
      }
      return;
    }
    for (std::size_t i = from; i < v.size(); ++i) {
      const Vector3 world =
          local_to_world.MultiplyPoint3x4(Vector3(v[i].position.x * sx, v[i].position.y * sy, 0));
      v[i].position = view.ToPixels(world);
    }
  }
};

}  // namespace vexora::detail
