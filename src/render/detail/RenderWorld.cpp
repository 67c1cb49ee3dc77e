#include "render/detail/RenderWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "vexora/core/Engine.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Logger.h"
#include "vexora/render/Camera.h"
#include "vexora/render/RenderPass.h"
#include "vexora/render/RenderContext.h"
#include "vexora/render/Renderer.h"

namespace vexora::detail {

RenderWorld& RenderWorld::Instance() {
  static RenderWorld world;
  return world;
}

void RenderWorld::EnsurePass() {
  if (pass_.active()) return;
  if (Engine* engine = Engine::TryCurrent())
    pass_ = engine->AddSystem(EnginePhase::AfterLateUpdate, 0, "render pass", [] { RenderPass::Run(); });
}

void RenderWorld::AddCamera(Camera* camera) {
  EnsurePass();
  if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end()) cameras_.push_back(camera);
}

void RenderWorld::RemoveCamera(Camera* camera) {
  std::erase(cameras_, camera);
  // A view may still point at it until the next cull.
  for (int i = 0; i < view_count_; ++i)
    if (views_[i].camera == camera) views_[i].camera = nullptr;
}

void RenderWorld::AddRenderer(Renderer* renderer) {
  EnsurePass();
  if (renderer->slot_ >= 0) return;
  renderer->slot_ = static_cast<int>(renderers_.size());
  renderers_.push_back(renderer);
}

void RenderWorld::RemoveRenderer(Renderer* renderer) {
  const int slot = renderer->slot_;
  if (slot < 0) return;
  Renderer* last = renderers_.back();
  renderers_[slot] = last;
  last->slot_ = slot;
  renderers_.pop_back();
  renderer->slot_ = -1;
  // Drawing lists of this frame must not keep it.
  for (int i = 0; i < view_count_; ++i)
    std::erase_if(views_[i].items, [&](const Item& item) { return item.renderer == renderer; });
}

void RenderWorld::NotifyVisibility(Renderer& renderer, bool visible) {
  GameObject* go = renderer.gameObject();
  if (!go) return;
  for (int i = 0; i < go->componentCount(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(go->GetComponentAt(i));
    if (!b || !b->isActiveAndEnabled()) continue;
    try {
      if (visible)
        b->OnBecameVisible();
      else
        b->OnBecameInvisible();
    } catch (const std::exception& e) {
      Logger::Error(std::string(visible ? "OnBecameVisible" : "OnBecameInvisible") + " of '" + go->name() +
                    "' failed: " + e.what());
    }
  }
}

void RenderWorld::CullAndNotify(int target_width, int target_height) {
  // Cameras by depth; equal depths in the order they were enabled.
  view_count_ = static_cast<int>(cameras_.size());
  if (views_.size() < cameras_.size()) views_.resize(cameras_.size());
  for (int i = 0; i < view_count_; ++i) {
    views_[i].camera = cameras_[i];
    views_[i].items.clear();
  }
  std::stable_sort(views_.begin(), views_.begin() + view_count_,
                   [](const View& a, const View& b) { return a.camera->depth() < b.camera->depth(); });
  for (int i = 0; i < view_count_; ++i) views_[i].view = views_[i].camera->view(target_width, target_height);

  for (Renderer* r : renderers_) {
    r->seen_ = false;
    r->bounds_ = Bounds();
    r->has_bounds_ = r->ComputeBounds(r->bounds_);
    if (!r->has_bounds_) continue;
    const int layer_bit = 1 << (r->gameObject()->layer() & 31);
    for (int i = 0; i < view_count_; ++i) {
      View& v = views_[i];
      if (!(v.camera->cullingMask() & layer_bit)) continue;
      if (!v.view.Sees(r->bounds_)) continue;
      r->seen_ = true;
      float depth = v.view.Depth(r->bounds_.center);
      if (!std::isfinite(depth)) depth = 0;  // the sort needs a strict order
      v.items.push_back(Item{r->sortingLayerValue(), r->sortingOrder(), depth, r->GetInstanceID(), r});
    }
  }
  for (int i = 0; i < view_count_; ++i)
    std::sort(views_[i].items.begin(), views_[i].items.end(), [](const Item& a, const Item& b) {
      if (a.layer != b.layer) return a.layer < b.layer;
      if (a.order != b.order) return a.order < b.order;
      if (a.depth != b.depth) return a.depth > b.depth;
      return a.id < b.id;
    });

  // Moments last: they may enable, disable or destroy renderers.
  changed_.clear();
  for (Renderer* r : renderers_)
    if (r->seen_ != r->visible_) {
      r->visible_ = r->seen_;
      changed_.emplace_back(r);
    }
  for (const Ref<Renderer>& ref : changed_)
    if (Renderer* r = ref.get()) NotifyVisibility(*r, r->visible_);
  changed_.clear();
}

void RenderWorld::DrawCameras(RenderContext& context) {
  for (int i = 0; i < view_count_; ++i) {
    View& v = views_[i];
    if (!v.camera) continue;
    const Rect& px = v.view.pixelRect;
    if (px.width <= 0 || px.height <= 0) continue;
    context.SetClipRect(&px);
    if (v.camera->clearFlags() == CameraClearFlags::SolidColor ||
        v.camera->clearFlags() == CameraClearFlags::Skybox) {
      Color bg = v.camera->backgroundColor();
      bg.a = 1;
      context.FillRect(px, bg);
    }
    for (const Item& item : v.items) {
      try {
        item.renderer->Draw(context, v.view);
      } catch (const std::exception& e) {
        Logger::Error("drawing '" + item.renderer->gameObject()->name() + "' failed: " + e.what());
      }
    }
    context.SetClipRect(nullptr);
  }
}

}  // namespace vexora::detail
