#pragma once
// An interface image: a sprite drawn over the rectangle.
//   Simple  the sprite stretched over the rectangle (or fitted inside it,
//           centred, with preserveAspect)
//   Sliced  nine-slice by the sprite's border: corners kept at their
//           size, edges and centre stretched
//   Tiled   the sprite repeated at its native size from the bottom-left
//           corner, cut at the far edges
//   Filled  the part given by fillAmount (0 empty .. 1 full) of the
//           rectangle: horizontal or vertical from fillOrigin, or radial
//           (90, 180, 360 degrees) about a corner, an edge or the centre,
//           clockwise or not
// Without a sprite the image is a flat quad in its colour. An image whose
// sprite was set and is gone since (destroyed with its bundle) logs that
// once and draws nothing until it gets a sprite again.
// Native size: the sprite's pixels divided by pixelsPerUnit (the sprite's
// pixels per unit over the canvas's reference pixels per unit).

#include "vexora/assets/Sprite.h"
#include "vexora/core/Ref.h"
#include "vexora/render/SpriteGeometry.h"
#include "vexora/ui/Graphic.h"

namespace vexora {

class Image : public Graphic {
 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  // The fill methods and origins of SpriteGeometry.
  using FillMethod = vexora::FillMethod;

  Ref<Sprite> sprite() const { return sprite_; }
  void SetSprite(Sprite* s);
  Type type() const { return type_; }
  void SetType(Type t);
  FillMethod fillMethod() const { return fill_method_; }
  void SetFillMethod(FillMethod m);
  int fillOrigin() const { return fill_origin_; }
  void SetFillOrigin(int origin);
  float fillAmount() const { return fill_amount_; }
  // Clamped to [0, 1]; NaN counts as 0.
  void SetFillAmount(float value);
  bool fillClockwise() const { return fill_clockwise_; }
  void SetFillClockwise(bool cw);
  bool preserveAspect() const { return preserve_aspect_; }
  void SetPreserveAspect(bool on);
  bool fillCenter = true;
  float pixelsPerUnitMultiplier = 1.0f;

  float pixelsPerUnit() const;
  // The rectangle takes the sprite's native size.
  void SetNativeSize() override;

 protected:
  void OnPopulateMesh(UiMesh& mesh) const override;
  void UpdateTexture(CanvasRenderer& renderer) const override;

 private:
  Ref<Sprite> sprite_;
  bool has_sprite_ = false;  // a sprite was set: its absence is a fault
  mutable bool missing_logged_ = false;
  Type type_ = Type::Simple;
  FillMethod fill_method_ = FillMethod::Radial360;
  int fill_origin_ = 0;
  float fill_amount_ = 1.0f;
  bool fill_clockwise_ = true;
  bool preserve_aspect_ = false;
};

}  // namespace vexora
