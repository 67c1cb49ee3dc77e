#pragma once
// The scene side of drawing: the enabled cameras and renderers, each
// camera's visible renderers of the current frame, and the visibility
// moments. One per process, like the engine's other facades.

#include <cstdint>
#include <vector>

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

  // Culls every renderer against every enabled camera, then raises
  // OnBecameVisible / OnBecameInvisible where visibility to any camera changed.
  void CullAndNotify();
  // Draws each camera's visible renderers, cameras by depth.
  void DrawCameras(RenderContext& context);

 private:
  struct View {
    Camera* camera = nullptr;
    std::vector<Renderer*> visible;
  };
  std::vector<Camera*> cameras_;      // in the order they were enabled
  std::vector<Renderer*> renderers_;  // swap-removed: each renderer knows its slot
  std::vector<View> views_;           // by camera depth, reused every frame
  std::vector<Renderer*> changed_;
};

}  // namespace vexora::detail
