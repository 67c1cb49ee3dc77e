/*
 * Builds sprites, each a rectangle of a texture with a pivot and a scale, and keeps unusable
 * numbers out of them. Create checks its arguments in turn and stops at the first bad one, giving
 * null and a reason; the constructor itself checks nothing.
 */
#include "vexora/assets/Sprite.h"

#include <cmath>
#include <utility>

namespace vexora {

std::unique_ptr<Sprite> Sprite::Create(Texture2D* texture, const Rect& rect, const Vector2& pivot,
                                       float pixelsPerUnit, std::string name, std::string* error) {
  // Reads `name` by reference, so the name may be moved away only after the last check.
  auto fail = [&](std::string reason) -> std::unique_ptr<Sprite> {
    if (error) *error = "cannot create sprite '" + name + "': " + std::move(reason);
    return nullptr;
  };
  if (!texture) return fail("no texture");
  // Written as a negated "all fine" because comparisons with NaN are false: a NaN size is refused
  // too, and likewise below.
  if (!(rect.width >= 0 && rect.height >= 0)) return fail("negative size");
  if (!(rect.x >= 0 && rect.y >= 0 && rect.xMax() <= static_cast<float>(texture->width()) &&
        rect.yMax() <= static_cast<float>(texture->height())))
    return fail("rectangle " + ToString(rect) + " lies outside the " + std::to_string(texture->width()) + "x" +
                std::to_string(texture->height()) + " texture");
  if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) return fail("pixels per unit must be positive");
  if (!std::isfinite(pivot.x) || !std::isfinite(pivot.y)) return fail("pivot is not a number");
  return std::unique_ptr<Sprite>(new Sprite(texture, rect, pivot, pixelsPerUnit, std::move(name)));
}

Sprite::Sprite(Texture2D* texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit, std::string name)
    : Object(std::move(name)), texture_(texture), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {}

void Sprite::SetBorder(const Vector4& border) {
  // NaN, infinite and negative widths become 0, so (4, -1, NaN, 2) is stored as (4, 0, 0, 2).
  auto clean = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; };
  border_ = Vector4(clean(border.x), clean(border.y), clean(border.z), clean(border.w));
}

}  // namespace vexora
