#pragma once
// Something the cameras draw. While enabled on an active object it is
// culled against every enabled camera each frame (by its world bounds and
// its object's layer); isVisible() is true while any camera sees it, and
// its object's behaviours get OnBecameVisible / OnBecameInvisible when that
// changes (and OnBecameInvisible when a visible renderer is disabled).
//
// Each camera draws what it sees sorted by sorting layer, then sorting
// order, then distance (farther first), then age.
//
// Subclasses give their bounds and draw themselves; one that overrides
// OnEnable or OnDisable must call the base version.

#include <cstdint>
#include <string>

#include "vexora/core/Behaviour.h"
#include "vexora/render/Bounds.h"

namespace vexora {

class RenderContext;
struct RenderView;
namespace detail {
class RenderWorld;
}

class Renderer : public Behaviour {
 public:
  ~Renderer() override;

  bool isVisible() const { return visible_; }
  // The world-space box around what is drawn (from the last frame's cull,
  // or computed now when the renderer was not culled yet).
  Bounds bounds() const;

  const std::string& sortingLayerName() const { return sorting_layer_; }
  void SetSortingLayerName(std::string name) {
    sorting_layer_ = std::move(name);
    layer_version_ = 0;
  }
  int sortingLayerValue() const;
  int sortingOrder() const { return sorting_order_; }
  void SetSortingOrder(int order) { sorting_order_ = order; }

  void OnEnable() override;
  void OnDisable() override;

  // The world box; false when there is nothing to draw (no sprite, no tiles).
  virtual bool ComputeBounds(Bounds& out) const = 0;
  virtual void Draw(RenderContext& context, const RenderView& view) = 0;

 protected:
  Renderer() = default;
  // Bounds are kept while the transform does not move; a subclass whose
  // drawn shape changed calls this, and one whose shape changes by itself
  // (particles) returns false from boundsFollowTransform.
  void SetBoundsDirty() { bounds_dirty_ = true; }
  virtual bool boundsFollowTransform() const { return true; }

 private:
  friend class detail::RenderWorld;
  std::string sorting_layer_ = "Default";
  int sorting_order_ = 0;
  bool visible_ = false;
  bool seen_ = false;         // this frame, by some camera
  bool has_bounds_ = false;   // this frame
  Bounds bounds_;             // this frame
  bool bounds_dirty_ = true;
  std::uint64_t bounds_version_ = 0;  // the transform's world version they were computed at
  int slot_ = -1;             // in the world's renderer list
  mutable unsigned layer_version_ = 0;
  mutable int layer_value_ = 0;
};

}  // namespace vexora
