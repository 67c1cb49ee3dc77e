/*
 * Draws one sprite as a plain, sliced or tiled rectangle placed by its transform. The setters
 * choose the sprite and mark the bounds dirty; ComputeBounds and Draw then both start from
 * Drawable() and localRect(), so the culled box and the drawn shape agree. Draw builds vertices in
 * local space, projects them for the view and submits them with the sprite's texture and colour.
 */
#include "vexora/render/SpriteRenderer.h"

#include "render/detail/WorldQuads.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Logger.h"
#include "vexora/render/RenderContext.h"
#include "vexora/render/Resources.h"
#include "vexora/render/SpriteGeometry.h"

namespace vexora {

// A direct sprite replaces any path, so the old path cannot be reported as missing later.
void SpriteRenderer::SetSprite(Sprite* sprite) {
  sprite_ = sprite;
  sprite_path_.clear();
  missing_logged_ = false;
  SetBoundsDirty();
}

void SpriteRenderer::SetSpritePath(std::string path) {
  sprite_path_ = std::move(path);
  missing_logged_ = false;
  SetBoundsDirty();
  sprite_ = sprite_path_.empty() ? nullptr : Resources::Load<Sprite>(sprite_path_);
  if (!sprite_ && !sprite_path_.empty()) {
    Logger::Error("sprite '" + sprite_path_ + "' of '" + (gameObject() ? gameObject()->name() : std::string()) +
                  "' not found; it is not drawn");
    // Already reported here, so Drawable() does not log the same sprite again.
    missing_logged_ = true;
  }
}

void SpriteRenderer::SetDrawMode(SpriteDrawMode mode) {
  // Leaving Simple mode with no size set adopts the sprite's natural size; a zero size would make
  // an empty rectangle. A size set earlier is kept.
  if (mode != SpriteDrawMode::Simple && draw_mode_ == SpriteDrawMode::Simple && size_ == Vector2(0, 0) && sprite_)
    size_ = sprite_->worldSize();
  draw_mode_ = mode;
  SetBoundsDirty();
}

// Having neither sprite nor path is a normal empty state and is not logged. Other failures are
// logged once until the sprite is set again.
bool SpriteRenderer::Drawable() const {
  Sprite* s = sprite_.get();
  if (s && s->texture()) return true;
  if (!missing_logged_ && (s || !sprite_path_.empty())) {
    missing_logged_ = true;
    Logger::Error("sprite of '" + gameObject()->name() + "' has no texture; it is not drawn");
  }
  return false;
}

// Places the pivot at the local origin: a 2 by 1 sprite with pivot (0.5, 0.5) gives x -1, y -0.5,
// width 2, height 1.
Rect SpriteRenderer::localRect() const {
  Sprite* s = sprite_.get();
  if (!s) return {};
  const Vector2 pivot = s->pivot();
  if (draw_mode_ == SpriteDrawMode::Simple) {
    const Vector2 size = s->worldSize();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  }
  return {-pivot.x * size_.x, -pivot.y * size_.y, size_.x, size_.y};
}

bool SpriteRenderer::ComputeBounds(Bounds& out) const {
  if (!Drawable()) return false;
  // Mirrored with the same flips as in Draw, since an off-centre pivot moves the flipped sprite to
  // the other side of the origin.
  out = detail::WorldQuads::BoundsOf(detail::WorldQuads::Mirrored(localRect(), flip_x_, flip_y_),
                                     transform()->localToWorldMatrix());
  return true;
}

void SpriteRenderer::Draw(RenderContext& context, const RenderView& view) {
  if (!Drawable()) return;
  Sprite& s = *sprite_;
  // The context's scratch buffer is shared with other renderers, so it must be emptied before use.
  std::vector<SpriteVertex>& v = context.scratch();
  v.clear();
  const Rect uv = SpriteGeometry::UvRect(s);
  const Rect local = localRect();
  switch (draw_mode_) {
    case SpriteDrawMode::Simple:
      SpriteGeometry::Simple(local, uv, v);
      break;
    case SpriteDrawMode::Sliced: {
      // Turns border pixels into local units: 16 pixels at 100 per unit are 0.16. UvBorder gives
      // the same border as texture fractions.
      const float k = 1.0f / s.pixelsPerUnit();
      const Vector4 b = s.border();
      SpriteGeometry::Sliced(local, uv, Vector4(b.x * k, b.y * k, b.z * k, b.w * k), SpriteGeometry::UvBorder(s), true,
                             v);
      break;
    }
    case SpriteDrawMode::Tiled:
      SpriteGeometry::Tiled(local, uv, s.worldSize(), v);
      break;
  }
  detail::WorldQuads::Project(v, transform()->localToWorldMatrix(), view, flip_x_, flip_y_);
  context.DrawTriangles(s.texture().get(), v, color_);
}

}  // namespace vexora
