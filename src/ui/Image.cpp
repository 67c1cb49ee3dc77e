/*
 * Draws a sprite, or a flat rectangle when none was set, as a simple, sliced, tiled or filled
 * shape. The setters store a value and mark the graphic dirty, and the base class later calls
 * OnPopulateMesh and UpdateTexture to rebuild. Sizes in sprite pixels pass through pixelsPerUnit,
 * so borders, tiles and the native size share one scale.
 */
#include "vexora/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "vexora/core/GameObject.h"
#include "vexora/core/Logger.h"
#include "vexora/ui/Canvas.h"
#include "vexora/ui/CanvasRenderer.h"
#include "vexora/ui/RectTransform.h"
#include "vexora/ui/UiMesh.h"

namespace vexora {

void Image::SetSprite(Sprite* s) {
  // A sprite destroyed elsewhere leaves sprite_ null while has_sprite_ stays true. Comparing both
  // lets SetSprite(nullptr) still count as a change in that state.
  const bool changed = sprite_.get() != s || has_sprite_ != (s != nullptr);
  has_sprite_ = s != nullptr;
  missing_logged_ = false;
  if (!changed) return;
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
  // A NaN would pass through the clamp and never equal the stored value, so it is turned into 0
  // first.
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
  // A sprite with 200 pixels per unit on a canvas with reference 100 gives 2, so 64 sprite pixels
  // cover 32 canvas units.
  const float ppu = reference > 0 ? sprite_ppu / reference : 1.0f;
  return ppu * (pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f);
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite_) return;
  const float ppu = pixelsPerUnit();
  // With both anchors at one point the size delta is the size itself, not an addition to a
  // stretched parent size.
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
  Sprite* sprite = sprite_.get();
  // A sprite that was set but has since gone draws nothing, unlike one never set. The flag keeps
  // the error from repeating on every rebuild until SetSprite is called again.
  if (has_sprite_ && !sprite) {
    if (!missing_logged_) Logger::Error("Image '" + gameObject()->name() + "': its sprite is missing");
    missing_logged_ = true;
    return;
  }
  const Rect uv = sprite ? SpriteGeometry::UvRect(*sprite) : Rect(0, 0, 1, 1);
  auto& out = mesh.vertices;
  if (!sprite) {
    // A flat image: only the fill changes its shape.
    if (type_ == Type::Filled)
      SpriteGeometry::Filled(r, uv, {fill_method_, fill_origin_, fill_amount_, fill_clockwise_}, out);
    else
      SpriteGeometry::Simple(r, uv, out);
    return;
  }
  const Vector2 native(sprite->rect().width, sprite->rect().height);
  if (preserve_aspect_ && native.x > 0 && native.y > 0 && r.height > 0 &&
      (type_ == Type::Simple || type_ == Type::Filled)) {
    // Fitted inside the rectangle, placed by the pivot.
    const float aspect = native.x / native.y;
    // The rectangle is too wide for the sprite, so the height is kept. A square sprite in 200 by
    // 100 gets width 100, and a pivot of 0.5 moves it right by 50.
    if (r.width / r.height > aspect) {
      const float w = r.height * aspect;
      r = Rect(r.x + (r.width - w) * rt->pivot().x, r.y, w, r.height);
    } else {
      const float h = r.width / aspect;
      r = Rect(r.x, r.y + (r.height - h) * rt->pivot().y, r.width, h);
    }
  }
  const float ppu = pixelsPerUnit();
  switch (type_) {
    case Type::Simple:
      SpriteGeometry::Simple(r, uv, out);
      return;
    case Type::Sliced: {
      // Border widths are scaled from sprite pixels to canvas units; the UV border is passed
      // separately because it addresses the texture, not the rectangle.
      const Vector4 b = sprite->border();
      SpriteGeometry::Sliced(r, uv, Vector4(b.x / ppu, b.y / ppu, b.z / ppu, b.w / ppu), SpriteGeometry::UvBorder(*sprite),
                             fillCenter, out);
      return;
    }
    case Type::Tiled:
      SpriteGeometry::Tiled(r, uv, Vector2(native.x / ppu, native.y / ppu), out);
      return;
    case Type::Filled:
      SpriteGeometry::Filled(r, uv, {fill_method_, fill_origin_, fill_amount_, fill_clockwise_}, out);
      return;
  }
}

}  // namespace vexora
