#include "render/detail/RenderWorld.h"

namespace vexora::detail {

RenderWorld& RenderWorld::Instance() {
  static RenderWorld world;
  return world;
}

void RenderWorld::AddCamera(Camera* camera) { cameras_.push_back(camera); }
void RenderWorld::RemoveCamera(Camera* camera) { std::erase(cameras_, camera); }
void RenderWorld::AddRenderer(Renderer* renderer) { renderers_.push_back(renderer); }
void RenderWorld::RemoveRenderer(Renderer* renderer) { std::erase(renderers_, renderer); }
void RenderWorld::CullAndNotify() {}
void RenderWorld::DrawCameras(RenderContext&) {}

}  // namespace vexora::detail
