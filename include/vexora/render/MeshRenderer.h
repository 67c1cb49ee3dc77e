#pragma once
// Draws a primitive shape in one colour, flat-shaded: a unit quad (1 x 1 in
// the local x-y plane, both sides) or a unit box (1 x 1 x 1), centred on
// the object and sized by its transform's scale. Scenery in a 2D world
// that can hide what stands behind it. Box faces are lit from a fixed
// direction (up, left and toward the viewer) so that their sides show apart.

#include "vexora/core/Color.h"
#include "vexora/render/Renderer.h"

namespace vexora {

enum class PrimitiveType { Quad = 0, Box = 1 };

class MeshRenderer : public Renderer {
 public:
  PrimitiveType primitive() const { return primitive_; }
  void SetPrimitive(PrimitiveType p) {
    primitive_ = p;
    SetBoundsDirty();
  }
  const Color& color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }

  bool ComputeBounds(Bounds& out) const override;
  void Draw(RenderContext& context, const RenderView& view) override;

 private:
  PrimitiveType primitive_ = PrimitiveType::Box;
  Color color_ = Color::white;
};

}  // namespace vexora
