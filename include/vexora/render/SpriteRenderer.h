#pragma once
// Draws a sprite at its object's transform: the sprite's pivot at the
// object's position, 100 pixels per world unit unless the sprite says
// otherwise, tinted by `color`, mirrored around the pivot by flipX/flipY.
//
// Draw modes: Simple draws the sprite at its own size; Sliced stretches it
// over `size` (world units) keeping its nine-slice border; Tiled repeats it
// over `size` at its own size, cutting the last row and column (continuous
// tiling). A sprite named by a resource path is loaded through Resources;
// one that cannot be found is logged once and nothing is drawn.

#include <string>

#include "vexora/assets/Sprite.h"
#include "vexora/core/Color.h"
#include "vexora/core/Ref.h"
#include "vexora/core/Vector2.h"
#include "vexora/render/Renderer.h"

namespace vexora {

enum class SpriteDrawMode { Simple = 0, Sliced = 1, Tiled = 2 };

class SpriteRenderer : public Renderer {
 public:
  Sprite* sprite() const { return sprite_.get(); }
  void SetSprite(Sprite* sprite);
  // The resource path the sprite came from ("" when set directly).
  const std::string& spritePath() const { return sprite_path_; }
  void SetSpritePath(std::string path);

  const Color& color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  bool flipX() const { return flip_x_; }
  void SetFlipX(bool v) {
    flip_x_ = v;
    SetBoundsDirty();
  }
  bool flipY() const { return flip_y_; }
  void SetFlipY(bool v) {
    flip_y_ = v;
    SetBoundsDirty();
  }
  SpriteDrawMode drawMode() const { return draw_mode_; }
  void SetDrawMode(SpriteDrawMode mode);
  // World units; used by Sliced and Tiled. Set to the sprite's size when the
  // draw mode changes from Simple and no size was given.
  const Vector2& size() const { return size_; }
  void SetSize(const Vector2& s) {
    size_ = s;
    SetBoundsDirty();
  }

  bool ComputeBounds(Bounds& out) const override;
  void Draw(RenderContext& context, const RenderView& view) override;

  // The drawn rectangle in local units, before flipping.
  Rect localRect() const;

 private:
  bool Drawable() const;

  Ref<Sprite> sprite_;
  std::string sprite_path_;
  Color color_ = Color::white;
  bool flip_x_ = false;
  bool flip_y_ = false;
  SpriteDrawMode draw_mode_ = SpriteDrawMode::Simple;
  Vector2 size_{0, 0};
  mutable bool missing_logged_ = false;
};

}  // namespace vexora
