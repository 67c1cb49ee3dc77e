#pragma once
// The root of an interface tree: where its graphics are drawn and in which
// order, and the space their rectangles live in.
//
// A root canvas in screen space drives its own RectTransform: the size of
// the screen divided by scaleFactor, scaled by scaleFactor, centred on the
// screen (overlay: world units are screen pixels). With a camera
// (ScreenSpaceCamera) it stands planeDistance in front of the camera, facing
// it, scaled to fill its view. A canvas in world space
// is placed by its transform like any object. A nested canvas (a canvas
// below another) draws with its parent unless overrideSorting is set, in
// which case its own sortingOrder places it among the canvases.
//
// Draw order: canvases by (camera canvases by camera depth, then overlays;
// then sorting order; then hierarchy), and within a canvas its graphics in
// hierarchy order, depth first. The layout and the order are taken once per
// frame (when the event system or the renderer first asks) or at once with
// ForceUpdateCanvases; objects moved later in the frame are seen the next
// frame.

#include <vector>

#include "vexora/core/Behaviour.h"
#include "vexora/core/Ref.h"
#include "vexora/render/Camera.h"
#include "vexora/core/Vector2.h"
#include "vexora/ui/RenderMode.h"

namespace vexora {

class Camera;
class Graphic;
class RectTransform;

class Canvas : public Behaviour {
 public:
  ~Canvas() override;

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // The camera of a ScreenSpaceCamera canvas (without one it is drawn as an
  // overlay), and the event camera of a WorldSpace one (the main camera
  // when absent).
  Ref<Camera> worldCamera;
  // How far in front of its camera a ScreenSpaceCamera canvas stands.
  float planeDistance = 100.0f;
  bool overrideSorting = false;
  int sortingOrder = 0;
  float referencePixelsPerUnit = 100.0f;

  // Set by a CanvasScaler on a root canvas; 1 otherwise.
  float scaleFactor() const { return scale_factor_; }
  void SetScaleFactor(float f);

  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  RectTransform* rectTransform() const;
  // The sorting order this canvas draws with: its own when it is a root or
  // overrides sorting, else its parent canvas's.
  int effectiveSortingOrder() const;
  // The camera the canvas's rectangles are seen through, or nullptr for
  // screen pixels (overlay, or camera mode without a camera).
  Camera* eventCamera() const;
  // Place among all canvases in draw order (0 first); -1 when not drawn.
  int renderOrder() const { return render_order_; }

  // The graphics drawn by this canvas (not by nested canvases), in draw
  // order; taken at the last canvas update.
  const std::vector<Graphic*>& graphics() const { return graphics_; }

  // The screen rectangles of its axis-aligned graphics in a screen-pixel
  // canvas, in draw order, taken at the last update: what a raycast scans
  // before it looks at a graphic itself. The other graphics are in
  // unboxedGraphics().
  struct HitBox {
    float xMin, yMin, xMax, yMax;
    Graphic* graphic;
  };
  const std::vector<HitBox>& hitBoxes() const { return hit_boxes_; }
  const std::vector<Graphic*>& unboxedGraphics() const { return unboxed_; }

  // Lays out the root canvases and takes the draw order now.
  static void ForceUpdateCanvases();
  // As ForceUpdateCanvases, unless it already ran this frame and nothing
  // was added or removed since.
  static void UpdateCanvasesIfNeeded();
  // Every live canvas, in draw order after the last update.
  static const std::vector<Canvas*>& canvasesInOrder();
  // A graphic or canvas joined, left or changed its place in the tree.
  static void SetOrderDirty();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class CanvasScaler;
  friend struct CanvasWalk;
  void DriveRootRect();

  float scale_factor_ = 1.0f;
  int render_order_ = -1;
  int walk_index_ = 0;
  std::vector<Graphic*> graphics_;
  std::vector<HitBox> hit_boxes_;
  std::vector<Graphic*> unboxed_;
};

}  // namespace vexora
