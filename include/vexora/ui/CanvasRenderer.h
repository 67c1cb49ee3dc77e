#pragma once
// What a graphic hands to the drawing: its mesh, its texture and a tint,
// and whether it is culled. Graphics add one to their object when missing.

#include "vexora/assets/Texture2D.h"
#include "vexora/core/Component.h"
#include "vexora/core/Ref.h"
#include "vexora/ui/UiMesh.h"

namespace vexora {

class CanvasRenderer : public Component {
 public:
  const UiMesh& mesh() const { return mesh_; }
  UiMesh& mutableMesh() { return mesh_; }
  void SetMesh(UiMesh mesh) { mesh_ = std::move(mesh); }
  void Clear() { mesh_.Clear(); }

  Ref<Texture2D> texture() const { return texture_; }
  void SetTexture(Texture2D* texture) { texture_ = texture; }

  Color color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  float GetAlpha() const { return color_.a; }
  void SetAlpha(float a) { color_.a = a; }

  // A culled renderer draws nothing (and its graphic takes no pointer).
  bool cull = false;

 private:
  UiMesh mesh_;
  Ref<Texture2D> texture_;
  Color color_ = Color::white;
};

}  // namespace vexora
