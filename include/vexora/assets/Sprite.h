#pragma once
// A rectangle of a texture drawn as one picture: the rectangle in texture
// pixels (origin bottom-left), a pivot normalised to the rectangle ((0, 0)
// bottom-left, (0.5, 0.5) centre), and the pixels that make one world unit.
//
// A sprite refers to its texture without owning it: texture() reads absent
// once the texture is destroyed. Sprites taken from a bundle share the
// bundle's texture and go with it.

#include <memory>
#include <string>
#include <string_view>

#include "vexora/assets/Texture2D.h"
#include "vexora/core/Rect.h"
#include "vexora/core/Ref.h"
#include "vexora/core/Vector2.h"
#include "vexora/core/Vector4.h"

namespace vexora {

class Sprite : public Object {
 public:
  static constexpr std::string_view kAssetTypeName = "Sprite";
  static constexpr float kDefaultPixelsPerUnit = 100.0f;

  // Absent, with the reason in *error when given, for an absent texture, a
  // rectangle of negative size or outside the texture, or pixelsPerUnit <= 0.
  static std::unique_ptr<Sprite> Create(Texture2D* texture, const Rect& rect,
                                        const Vector2& pivot = Vector2(0.5f, 0.5f),
                                        float pixelsPerUnit = kDefaultPixelsPerUnit, std::string name = {},
                                        std::string* error = nullptr);

  const Ref<Texture2D>& texture() const { return texture_; }
  const Rect& rect() const { return rect_; }
  const Vector2& pivot() const { return pivot_; }
  // The pivot in pixels from the rectangle's bottom-left corner.
  Vector2 pivotPixels() const { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // The rectangle's size in world units.
  Vector2 worldSize() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
  // The nine-slice border in pixels: left, bottom, right, top (x, y, z, w).
  // Negative or non-finite values count as 0.
  const Vector4& border() const { return border_; }
  void SetBorder(const Vector4& border);

 private:
  Sprite(Texture2D* texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit, std::string name);

  Ref<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_;
  Vector4 border_{0, 0, 0, 0};
};

}  // namespace vexora
