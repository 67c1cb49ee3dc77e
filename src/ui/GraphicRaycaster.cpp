/*
 * Finds the graphics under a screen point for one canvas and the nested canvases it answers for.
 * Enabled raycasters stand in a shared list that the event system walks, each appending its hits
 * to the same result vector. Raycast refreshes the canvases, narrows the candidates by their hit
 * boxes, tests each remaining graphic and sorts its own hits with the highest depth first.
 */
#include "vexora/ui/GraphicRaycaster.h"

#include <algorithm>

#include "vexora/core/GameObject.h"
#include "vexora/ui/Canvas.h"
#include "vexora/ui/CanvasRenderer.h"
#include "vexora/ui/Graphic.h"
#include "vexora/ui/PointerEventData.h"
#include "vexora/ui/RectTransform.h"

namespace vexora {
namespace {

std::vector<GraphicRaycaster*>& Live() {
  static std::vector<GraphicRaycaster*> live;
  return live;
}

// Whether `c` is this raycaster's canvas or a nested one it covers (one
// without a live raycaster of its own, up to `own`).
bool Covers(const Canvas& own, const Canvas& c) {
  // Climbs from canvas to canvas. With A holding B holding C, A covers C until B or C has an
  // active raycaster; then that one answers for C, and no graphic is reported twice.
  for (const Canvas* k = &c; k;) {
    if (k == &own) return true;
    if (GraphicRaycaster* r = k->GetComponent<GraphicRaycaster>(); r && r->isActiveAndEnabled()) return false;
    Transform* p = k->transform()->parent();
    k = p ? p->gameObject()->GetComponentInParent<Canvas>() : nullptr;
  }
  return false;
}

}  // namespace

Canvas* GraphicRaycaster::canvas() const { return GetComponent<Canvas>(); }

Camera* GraphicRaycaster::eventCamera() const {
  Canvas* c = canvas();
  return c ? c->eventCamera() : nullptr;
}

void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) {
  Raycast(data.position, results);
}

void GraphicRaycaster::Raycast(const Vector2& p, std::vector<RaycastResult>& results) {
  Canvas* own = canvas();
  if (!own || !own->isActiveAndEnabled()) return;
  Canvas::UpdateCanvasesIfNeeded();
  Camera* cam = own->eventCamera();
  // Remembers where this raycaster's hits begin, so the sort at the end leaves those of earlier
  // raycasters alone.
  const std::size_t first = results.size();
  auto consider = [&](Canvas& c, Graphic* g) {
    // The depth is -1 for a graphic that has been disabled, so it is dropped before the costlier
    // test of rectangle and masks.
    if (!g->raycastTarget || g->depth() < 0 || !g->Raycast(p, cam)) return;
    if (const CanvasRenderer* r = g->canvasRenderer(); r && r->cull) return;
    if (ignoreReversedGraphics && cam == nullptr) {
      // Facing away from the screen: the rectangle's normal points along +z.
      const Vector3 forward = g->transform()->rotation() * Vector3(0, 0, 1);
      // Half a turn about the y axis maps (0, 0, 1) to (0, 0, -1), so such a graphic is skipped.
      if (forward.z < 0) return;
    }
    RaycastResult hit;
    hit.gameObject = g->gameObject();
    hit.module = this;
    hit.depth = g->depth();
    hit.sortingOrder = c.effectiveSortingOrder();
    hit.renderOrder = c.renderOrder();
    hit.screenPosition = p;
    hit.worldPosition = Vector3(p.x, p.y, g->transform()->position().z);
    results.push_back(hit);
  };
  for (Canvas* c : Canvas::canvasesInOrder()) {
    if (c != own && !Covers(*own, *c)) continue;
    // The boxes first: four comparisons per graphic, the graphic itself
    // only looked at when the point is inside.
    for (const Canvas::HitBox& b : c->hitBoxes())
      if (p.x >= b.xMin && p.x <= b.xMax && p.y >= b.yMin && p.y <= b.yMax) consider(*c, b.graphic);
    // These have no box to test against, so each goes straight to the full check.
    for (Graphic* g : c->unboxedGraphics()) consider(*c, g);
  }
  std::sort(results.begin() + static_cast<std::ptrdiff_t>(first), results.end(),
            [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
}

const std::vector<GraphicRaycaster*>& GraphicRaycaster::all() { return Live(); }

void GraphicRaycaster::OnEnable() { Live().push_back(this); }

void GraphicRaycaster::OnDisable() {
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

}  // namespace vexora
