#pragma once
// The base of everything an interface draws: a colour, whether it takes
// pointer hits (raycastTarget), and the rebuild of its mesh.
//
// Changing what a graphic looks like marks it dirty; the mesh is rebuilt
// (OnPopulateMesh into the CanvasRenderer) when the canvas is drawn or when
// Rebuild() is called, not at every change. Subclasses override
// OnPopulateMesh; one that adds nothing draws nothing but still takes hits.
// Callbacks registered with RegisterDirtyVerticesCallback run whenever the
// graphic is marked dirty.

#include <functional>

#include "vexora/core/Behaviour.h"
#include "vexora/core/Color.h"
#include "vexora/core/Event.h"
#include "vexora/core/Vector2.h"

namespace vexora {

class Camera;
class Canvas;
class CanvasRenderer;
class RectTransform;
class UiMesh;

class Graphic : public Behaviour {
 public:
  ~Graphic() override;

  Color color() const { return color_; }
  void SetColor(const Color& c);
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  // The nearest enabled canvas above (or on) this object.
  Canvas* canvas() const;
  CanvasRenderer* canvasRenderer() const;
  // Place in draw order among all graphics (0 first); -1 when not drawn.
  int depth() const { return depth_; }

  // Whether a pointer at `screen_point` hits this graphic: its rectangle
  // contains the point and no filter above it (a Mask) refuses it.
  virtual bool Raycast(const Vector2& screen_point, Camera* event_camera) const;

  void SetVerticesDirty();
  void SetAllDirty() { SetVerticesDirty(); }
  bool verticesDirty() const { return dirty_; }
  EventToken RegisterDirtyVerticesCallback(std::function<void()> f) { return on_dirty_.Add(std::move(f)); }
  void UnregisterDirtyVerticesCallback(EventToken t) { on_dirty_.Remove(t); }

  // Rebuilds the mesh now if dirty.
  void Rebuild();
  virtual void SetNativeSize() {}

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  Graphic() = default;
  // Fills `mesh` in local space; the default is one quad over the rectangle.
  virtual void OnPopulateMesh(UiMesh& mesh) const;
  // The texture the mesh samples; none by default.
  virtual void UpdateTexture(CanvasRenderer& renderer) const;

 private:
  friend class Canvas;
  Color color_ = Color::white;
  bool dirty_ = true;
  int depth_ = -1;
  // Screen rectangle taken at the last canvas update, when the graphic is
  // axis-aligned in a screen-pixel canvas (the common case, tested without
  // a matrix per hit).
  bool has_screen_box_ = false;
  float box_[4] = {0, 0, 0, 0};  // xmin, ymin, xmax, ymax
  Event<> on_dirty_;
};

}  // namespace vexora
