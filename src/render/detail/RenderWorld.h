#pragma once
// The scene side of drawing: the enabled cameras and renderers, each
// camera's visible renderers of the current frame, and the visibility
// moments. One per process, like the engine's other facades; every list is
// reused from frame to frame, so a frame without changes allocates nothing.

#include <cstdint>
#include <vector>

#include "vexora/core/Ref.h"
#include "vexora/core/SystemHandle.h"
#include "vexora/render/RenderView.h"

namespace vexora {
class Camera;
class Renderer;
class RenderContext;
}  // namespace vexora

namespace vexora::detail {

class RenderWorld {
 public:
  static RenderWorld& Instance();

  void AddCamera(Camera* camera);
  void RemoveCamera(Camera* camera);
  void AddRenderer(Renderer* renderer);
  void RemoveRenderer(Renderer* renderer);

  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Renderer*>& renderers() const { return renderers_; }

  // Culls every renderer against every enabled camera for a target of the
  // given size, then raises OnBecameVisible / OnBecameInvisible where
  // visibility to any camera changed.
  void CullAndNotify(int target_width, int target_height);
  // Only the culling (the drawing lists), no moments.
  void Cull(int target_width, int target_height);
  // Draws each camera's visible renderers (from the last cull), cameras by depth.
  void DrawCameras(RenderContext& context);
  // Whether the first camera drawn clears the whole target, so that the
  // frame renderer need not clear it first.
  bool ClearsTarget() const;

  // Adds the render pass to the current engine's frame (once a camera, a
  // renderer or an attached frame renderer exists there).
  void EnsurePass();

  // OnBecameVisible / OnBecameInvisible on the behaviours of the
  // renderer's object that are active and enabled.
  static void NotifyVisibility(Renderer& renderer, bool visible);

 private:
  // Sorted by key (sorting layer, order, then farther first), then id.
  struct Item {
    std::uint64_t key;
    std::int64_t id;
    Renderer* renderer;
  };
  static std::uint64_t SortKey(int layer, int order, float depth);
  struct View {
    Camera* camera = nullptr;
    RenderView view;
    std::vector<Item> items;
  };
  std::vector<Camera*> cameras_;      // in the order they were enabled
  std::vector<Renderer*> renderers_;  // swap-removed: each renderer knows its slot
  std::vector<View> views_;           // by camera depth, reused every frame
  int view_count_ = 0;
  int target_width_ = 0;
  int target_height_ = 0;
  bool stale_ = true;  // a camera or renderer was removed since the last cull
  std::vector<Ref<Renderer>> changed_;
  SystemHandle pass_;  // the render pass in the current engine's frame
};

}  // namespace vexora::detail
