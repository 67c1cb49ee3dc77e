/*
 * Keeps the enabled canvases in a process-wide registry and works out their placement, draw order
 * and hit-test boxes. Enabling or disabling a canvas marks the order dirty, and
 * UpdateCanvasesIfNeeded rebuilds when it is dirty or the frame or engine has changed. A rebuild
 * places the root rectangles, walks the hierarchy to hand graphics to canvases, sorts the
 * canvases, then numbers the graphics and measures their boxes. The sort needs the walk's indices
 * and the boxes need the placed rectangles, so the sequence matters.
 */
#include "vexora/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "ui/detail/CameraBridge.h"
#include "vexora/render/Screen.h"
#include "vexora/core/Engine.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Time.h"
#include "vexora/ui/CanvasRenderer.h"
#include "vexora/ui/CanvasScaler.h"
#include "vexora/ui/Graphic.h"
#include "vexora/ui/RectTransform.h"

namespace vexora {
namespace {

struct Registry {
  std::vector<Canvas*> live;     // enabled canvases, in the order they were enabled
  std::vector<Canvas*> ordered;  // draw order after the last update
  bool dirty = true;
  std::int64_t frame = -1;
  const Engine* engine = nullptr;
};

Registry& R() {
  static Registry r;
  return r;
}

// Looks only at strict ancestors, so two canvases on one object never count as each other's
// parent. Disabled canvases are passed over, which makes a canvas with only disabled ones above it
// a root.
Canvas* ParentCanvas(const Canvas& c) {
  Transform* p = c.transform()->parent();
  if (!p) return nullptr;
  for (Transform* t = p; t; t = t->parent())
    for (Canvas* other : t->gameObject()->GetComponents<Canvas>())
      if (other->isActiveAndEnabled()) return other;
  return nullptr;
}

Canvas* LiveCanvasOn(const GameObject& go) {
  for (Canvas* c : go.GetComponents<Canvas>())
    if (c->isActiveAndEnabled()) return c;
  return nullptr;
}

}  // namespace

// Goes depth-first, parents before children. A live canvas takes over `current` before its
// object's graphics are gathered, so a graphic lands in the nearest live canvas at or above it,
// and walk_index_ follows hierarchy order. An inactive object cuts off its whole subtree.
struct CanvasWalk {
  int counter = 0;
  void Visit(Transform& t, Canvas* current) {
    GameObject& go = *t.gameObject();
    if (!go.activeSelf()) return;
    if (Canvas* c = LiveCanvasOn(go)) {
      current = c;
      c->graphics_.clear();
      c->walk_index_ = counter++;
    }
    for (Graphic* g : go.GetComponents<Graphic>())
      if (g->isActiveAndEnabled()) current->graphics_.push_back(g);
    for (Transform* child : t.children()) Visit(*child, current);
  }
};

Canvas::~Canvas() = default;

// DriveRootRect divides by this factor, so zero, negative, infinite and NaN values become 1.
void Canvas::SetScaleFactor(float f) { scale_factor_ = (std::isfinite(f) && f > 0) ? f : 1.0f; }

bool Canvas::isRootCanvas() const { return ParentCanvas(*this) == nullptr; }

Canvas* Canvas::rootCanvas() const {
  const Canvas* c = this;
  while (Canvas* p = ParentCanvas(*c)) c = p;
  return const_cast<Canvas*>(c);
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

int Canvas::effectiveSortingOrder() const {
  if (overrideSorting) return sortingOrder;
  if (Canvas* p = ParentCanvas(*this)) return p->effectiveSortingOrder();
  return sortingOrder;
}

// Asks the root, so nested canvases share its camera. The rebuild takes null to mean that
// positions are screen pixels; a world-space root without its own camera falls back to the main
// one.
Camera* Canvas::eventCamera() const {
  const Canvas* root = rootCanvas();
  switch (root->renderMode) {
    case RenderMode::ScreenSpaceOverlay:
      return nullptr;
    case RenderMode::ScreenSpaceCamera:
      return root->worldCamera.get();
    case RenderMode::WorldSpace:
      if (Camera* c = root->worldCamera.get()) return c;
      return Camera::main();
  }
  return nullptr;
}

void Canvas::Awake() {
  if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  R().live.push_back(this);
  SetOrderDirty();
  if (isRootCanvas()) DriveRootRect();
}

void Canvas::OnDisable() {
  auto& live = R().live;
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  auto& ordered = R().ordered;
  ordered.erase(std::remove(ordered.begin(), ordered.end(), this), ordered.end());
  render_order_ = -1;
  graphics_.clear();
  hit_boxes_.clear();
  unboxed_.clear();
  SetOrderDirty();
}

void Canvas::DriveRootRect() {
  if (CanvasScaler* scaler = GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled()) scaler->Apply();
  if (renderMode == RenderMode::WorldSpace) return;
  RectTransform* rt = rectTransform();
  if (!rt) return;
  const Vector2 screen = Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  const float s = scale_factor_;
  // Only what differs is set: each set moves the subtree's world placement.
  if (!(rt->localRotation() == Quaternion::identity)) rt->SetLocalRotation(Quaternion::identity);
  if (!(rt->localScale() == Vector3(s, s, s))) rt->SetLocalScale(Vector3(s, s, s));
  rt->anchor_min_ = Vector2(0, 0);
  rt->anchor_max_ = Vector2(0, 0);
  rt->SetPivot(Vector2(0.5f, 0.5f));
  // Size in canvas units: a 1920 x 1080 screen at factor 2 gives 960 x 540, which the scale of 2
  // brings back to full pixels.
  rt->SetSizeDelta(Vector2(screen.x / s, screen.y / s));
  Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
  if (!cam) {
    const Vector3 centre(screen.x / 2, screen.y / 2, 0);
    if (rt->parent() == nullptr && !(rt->position() == centre)) rt->SetPosition(centre);
    return;
  }
  // In front of the camera, filling its view: one screen pixel of the
  // camera's view is one canvas unit times the scale factor.
  Transform* ct = cam->transform();
  const float d = planeDistance;
  const float pixels = std::max(1.0f, static_cast<float>(cam->pixelHeight()));
  const float visible = cam->orthographic() ? 2 * cam->orthographicSize()
                                            : 2 * d * std::tan(cam->fieldOfView() * 0.5f * 3.14159265f / 180.0f);
  // With orthographic size 5, 1000 pixels and s = 2, the view is 10 high, so one canvas unit spans
  // 10 / 1000 * 2 = 0.02 world units.
  const float world_per_unit = visible / pixels * s;
  rt->SetPosition(ct->position() + ct->forward() * d);
  rt->SetRotation(ct->rotation());
  // The parent's scale multiplies the local one, so it is divided out; an axis where it is zero is
  // left undivided.
  const Vector3 parent_scale = rt->parent() ? rt->parent()->lossyScale() : Vector3(1, 1, 1);
  auto div = [](float a, float b) { return b == 0 ? a : a / b; };
  rt->SetLocalScale(Vector3(div(world_per_unit, parent_scale.x), div(world_per_unit, parent_scale.y),
                            div(world_per_unit, parent_scale.z)));
}

void Canvas::SetOrderDirty() { R().dirty = true; }

const std::vector<Canvas*>& Canvas::canvasesInOrder() { return R().ordered; }

void Canvas::UpdateCanvasesIfNeeded() {
  Registry& r = R();
  const Engine* engine = Engine::TryCurrent();
  const std::int64_t frame = engine ? Time::frameCount() : -1;
  // The engine is compared too, as a new one can reach the same frame number as the old.
  if (!r.dirty && r.frame == frame && r.engine == engine) return;
  ForceUpdateCanvases();
}

void Canvas::ForceUpdateCanvases() {
  Registry& r = R();
  r.engine = Engine::TryCurrent();
  r.frame = r.engine ? Time::frameCount() : -1;
  // Cleared before the work, so a SetOrderDirty made during it survives and causes another
  // rebuild.
  r.dirty = false;

  std::vector<Canvas*> roots;
  for (Canvas* c : r.live)
    if (c->isRootCanvas()) roots.push_back(c);
  for (Canvas* c : roots) c->DriveRootRect();

  CanvasWalk walk;
  for (Canvas* root : roots) walk.Visit(*root->transform(), root);

  r.ordered = r.live;
  // Tuples compare left to right, so walk_index_ only breaks ties. Overlays all use depth 0, which
  // leaves sorting order to decide among them; a ScreenSpaceCamera root with no camera counts as
  // an overlay.
  auto key = [](const Canvas* c) {
    const Canvas* root = c->rootCanvas();
    Camera* cam = root->eventCamera();
    // Camera canvases draw with their camera (lower depth first), overlays after all.
    const bool overlay = cam == nullptr && root->renderMode != RenderMode::WorldSpace;
    return std::make_tuple(overlay ? 1 : 0, overlay ? 0.0f : detail::CameraDepth(cam), c->effectiveSortingOrder(),
                           c->walk_index_);
  };
  std::stable_sort(r.ordered.begin(), r.ordered.end(),
                   [&](const Canvas* a, const Canvas* b) { return key(a) < key(b); });

  int depth = 0;
  for (std::size_t i = 0; i < r.ordered.size(); ++i) {
    Canvas* c = r.ordered[i];
    c->render_order_ = static_cast<int>(i);
    const bool screen_pixels = c->eventCamera() == nullptr;
    c->hit_boxes_.clear();
    c->unboxed_.clear();
    for (Graphic* g : c->graphics_) {
      // The counter runs on across canvases, so a greater depth means later in the whole draw
      // order.
      g->depth_ = depth++;
      g->has_screen_box_ = false;
      RectTransform* rt = g->rectTransform();
      if (!screen_pixels || !rt) {
        c->unboxed_.push_back(g);
        continue;
      }
      // Axis-aligned in screen pixels: the hit test is four comparisons.
      const Quaternion q = rt->rotation();
      // Only with x, y and z near zero is the rectangle unrotated, so that two opposite corners
      // describe it fully.
      if (std::fabs(q.x) > 1e-6f || std::fabs(q.y) > 1e-6f || std::fabs(q.z) > 1e-6f) {
        c->unboxed_.push_back(g);
        continue;
      }
      Vector3 corners[4];
      rt->GetWorldCorners(corners);
      g->box_[0] = std::min(corners[0].x, corners[2].x);
      g->box_[1] = std::min(corners[0].y, corners[2].y);
      g->box_[2] = std::max(corners[0].x, corners[2].x);
      g->box_[3] = std::max(corners[0].y, corners[2].y);
      g->has_screen_box_ = true;
      c->hit_boxes_.push_back({g->box_[0], g->box_[1], g->box_[2], g->box_[3], g});
    }
  }
}

}  // namespace vexora
