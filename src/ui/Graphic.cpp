/*
 * Base for things drawn on a canvas: it keeps a colour and a dirty flag, and refills the mesh of
 * the CanvasRenderer beside it on demand. Changes call SetVerticesDirty, which tells the
 * listeners; Rebuild later does the work once, however many changes came before. Derived types
 * replace the geometry or texture step, and Raycast answers whether a screen point hits the
 * graphic.
 */
#include "vexora/ui/Graphic.h"

#include "vexora/core/GameObject.h"
#include "vexora/core/Logger.h"
#include "vexora/ui/Canvas.h"
#include "vexora/ui/CanvasRenderer.h"
#include "vexora/ui/Mask.h"
#include "vexora/ui/RectTransform.h"
#include "vexora/ui/RectTransformUtility.h"
#include "vexora/ui/UiMesh.h"

namespace vexora {

Graphic::~Graphic() = default;

void Graphic::SetColor(const Color& c) {
  if (c == color_) return;
  color_ = c;
  SetVerticesDirty();
}

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const {
  // Starts at this object itself and passes over disabled canvases, so the result is the nearest
  // active one or null.
  for (Transform* t = transform(); t; t = t->parent())
    for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
      if (c->isActiveAndEnabled()) return c;
  return nullptr;
}

CanvasRenderer* Graphic::canvasRenderer() const { return GetComponent<CanvasRenderer>(); }

bool Graphic::Raycast(const Vector2& p, Camera* event_camera) const {
  // The stored box holds xMin, yMin, xMax, yMax and spares the rectangle test through the camera.
  if (has_screen_box_) {
    if (p.x < box_[0] || p.x > box_[2] || p.y < box_[1] || p.y > box_[3]) return false;
  } else {
    const RectTransform* rt = rectTransform();
    if (!rt || !RectTransformUtility::RectangleContainsScreenPoint(*rt, p, event_camera)) return false;
  }
  // Masks above (this object included) clip where the graphic can be hit.
  for (Transform* t = transform(); t; t = t->parent()) {
    GameObject* go = t->gameObject();
    if (Mask* m = go->GetComponent<Mask>(); m && m->isActiveAndEnabled() && !m->IsRaycastLocationValid(p, event_camera))
      return false;
    // Checked after the mask on the same object, so a mask beside the canvas still clips, but
    // those further up do not.
    if (go->GetComponent<Canvas>()) break;
  }
  return true;
}

void Graphic::SetVerticesDirty() {
  dirty_ = true;
  on_dirty_.InvokeEach([](std::exception_ptr) { Logger::Error("graphic dirty callback failed"); });
}

void Graphic::Rebuild() {
  if (!dirty_) return;
  // Cleared before the mesh is filled, so a change made during the filling marks the graphic dirty
  // again and is not lost.
  dirty_ = false;
  CanvasRenderer* r = canvasRenderer();
  if (!r) return;
  UiMesh& mesh = r->mutableMesh();
  mesh.Clear();
  OnPopulateMesh(mesh);
  UpdateTexture(*r);
}

void Graphic::OnPopulateMesh(UiMesh& mesh) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  SpriteGeometry::Simple(rt->rect(), Rect(0, 0, 1, 1), mesh.vertices);
}

void Graphic::UpdateTexture(CanvasRenderer& renderer) const { renderer.SetTexture(nullptr); }

void Graphic::Awake() {
  if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
  if (!canvasRenderer()) gameObject()->AddComponent<CanvasRenderer>();
}

void Graphic::OnEnable() {
  SetVerticesDirty();
  Canvas::SetOrderDirty();
}

void Graphic::OnDisable() {
  // A negative depth makes GraphicRaycaster pass over this graphic.
  depth_ = -1;
  has_screen_box_ = false;
  Canvas::SetOrderDirty();
}

}  // namespace vexora
