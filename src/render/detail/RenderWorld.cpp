/*
 * Decides what each enabled camera sees and draws it. The Add calls fill the camera and renderer
 * lists and hook the render pass into the current engine's frame. CullAndNotify then sorts the
 * seen renderers into one drawing list per view and reports visibility changes, and DrawCameras
 * walks those lists. The views hold raw pointers, so a removal sets stale_, and ClearsTarget and
 * DrawCameras check it before they touch a view.
 */
#include "render/detail/RenderWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

#include "render/detail/SmallSort.h"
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

std::uint64_t RenderWorld::SortKey(int layer, int order, float depth) {
  // 12 bits of layer, 20 of order (clamped), 32 of depth made to sort
  // descending as an unsigned integer (farther first).
  const std::uint64_t l = static_cast<std::uint64_t>(std::clamp(layer, 0, 4095));
  // Adding 2^19 lets negative orders sort below positive ones as unsigned numbers: order -1 gives
  // 524287, order 0 gives 524288.
  const std::uint64_t o = static_cast<std::uint64_t>(std::clamp(order, -(1 << 19), (1 << 19) - 1) + (1 << 19));
  // NaN and infinity have no useful place in the order, so they count as depth 0.
  if (!std::isfinite(depth)) depth = 0;
  std::uint32_t bits;
  std::memcpy(&bits, &depth, 4);
  // IEEE floats order as integers once negatives are flipped; then invert
  // for "farther first".
  bits = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
  // Depth 2 (0x40000000) becomes 0xC0000000 and, inverted, 0x3FFFFFFF; depth 1 ends as 0x407FFFFF,
  // so the farther one gets the smaller key and is drawn first.
  return (l << 52) | (o << 32) | static_cast<std::uint64_t>(~bits);
}

// Without a current engine this does nothing, and the next camera or renderer added tries again.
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
  stale_ = true;  // the views may point at it until the next cull
}

void RenderWorld::AddRenderer(Renderer* renderer) {
  EnsurePass();
  // slot_ doubles as the mark of membership: negative outside the list, otherwise the index in
  // renderers_.
  if (renderer->slot_ >= 0) return;
  renderer->slot_ = static_cast<int>(renderers_.size());
  renderers_.push_back(renderer);
}

// Moves the last renderer into the freed slot instead of shifting the rest: with four listed,
// removing slot 1 puts the one from slot 3 there. The removed renderer's slot_ is reset after
// that, since it may itself be the last one.
void RenderWorld::RemoveRenderer(Renderer* renderer) {
  const int slot = renderer->slot_;
  if (slot < 0) return;
  Renderer* last = renderers_.back();
  renderers_[slot] = last;
  last->slot_ = slot;
  renderers_.pop_back();
  renderer->slot_ = -1;
  stale_ = true;  // the drawing lists may hold it until the next cull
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
  Cull(target_width, target_height);
  // Moments last: they may enable, disable or destroy renderers.
  changed_.clear();
  // Changes are collected before any handler runs, because a handler may alter renderers_ during
  // the walk. A renderer destroyed by an earlier handler comes back null from its Ref and is
  // skipped.
  for (Renderer* r : renderers_)
    if (r->seen_ != r->visible_) {
      r->visible_ = r->seen_;
      changed_.emplace_back(r);
    }
  for (const Ref<Renderer>& ref : changed_)
    if (Renderer* r = ref.get()) NotifyVisibility(*r, r->visible_);
  changed_.clear();
}

bool RenderWorld::ClearsTarget() const {
  // A stale view may point at a removed camera, so the answer is no without looking at it.
  if (stale_ || view_count_ == 0) return false;
  const View& v = views_[0];
  const CameraClearFlags f = v.camera->clearFlags();
  const Rect& px = v.view.pixelRect;
  return (f == CameraClearFlags::SolidColor || f == CameraClearFlags::Skybox) && px.x <= 0 && px.y <= 0 &&
         px.xMax() >= static_cast<float>(target_width_) && px.yMax() >= static_cast<float>(target_height_);
}

void RenderWorld::Cull(int target_width, int target_height) {
  target_width_ = target_width;
  target_height_ = target_height;
  stale_ = false;
  // Cameras by depth; equal depths in the order they were enabled.
  view_count_ = static_cast<int>(cameras_.size());
  // views_ never shrinks here; entries past view_count_ are leftovers that keep their item buffers
  // for reuse.
  if (views_.size() < cameras_.size()) views_.resize(cameras_.size());
  for (int i = 0; i < view_count_; ++i) {
    views_[i].camera = cameras_[i];
    views_[i].items.clear();
  }
  // Stable, and without the buffer std::stable_sort would allocate.
  SmallSort(views_.data(), view_count_,
            [](const View& a, const View& b) { return a.camera->depth() < b.camera->depth(); });
  for (int i = 0; i < view_count_; ++i) views_[i].view = views_[i].camera->view(target_width, target_height);

  for (Renderer* r : renderers_) {
    r->seen_ = false;
    const std::uint64_t version = r->transform()->worldVersion();
    // Bounds are reused while the renderer is not dirty and its transform version stands still;
    // those that do not follow the transform are computed on each cull.
    if (r->bounds_dirty_ || version != r->bounds_version_ || !r->boundsFollowTransform()) {
      r->bounds_ = Bounds();
      r->has_bounds_ = r->ComputeBounds(r->bounds_);
      r->bounds_version_ = version;
      r->bounds_dirty_ = false;
    }
    if (!r->has_bounds_) continue;
    const int layer_bit = 1 << (r->gameObject()->layer() & 31);
    for (int i = 0; i < view_count_; ++i) {
      View& v = views_[i];
      if (!(v.camera->cullingMask() & layer_bit)) continue;
      if (!v.view.Sees(r->bounds_)) continue;
      // One camera is enough to count as seen. Only CullAndNotify copies this to visible_, so the
      // extra Cull in DrawCameras raises no moments.
      r->seen_ = true;
      v.items.push_back(
          Item{SortKey(r->sortingLayerValue(), r->sortingOrder(), v.view.Depth(r->bounds_.center)), r->GetInstanceID(), r});
    }
  }
  // Removals reorder renderers_ and std::sort is not stable, so the id settles equal keys and
  // keeps the drawing order steady between frames.
  for (int i = 0; i < view_count_; ++i)
    std::sort(views_[i].items.begin(), views_[i].items.end(),
              [](const Item& a, const Item& b) { return a.key != b.key ? a.key < b.key : a.id < b.id; });
}

void RenderWorld::DrawCameras(RenderContext& context) {
  // A camera or renderer went away since the cull (in a visibility moment).
  if (stale_) Cull(target_width_, target_height_);
  for (int i = 0; i < view_count_; ++i) {
    View& v = views_[i];
    const Rect& px = v.view.pixelRect;
    if (px.width <= 0 || px.height <= 0) continue;
    if (v.camera->clearFlags() == CameraClearFlags::SolidColor ||
        v.camera->clearFlags() == CameraClearFlags::Skybox) {
      Color bg = v.camera->backgroundColor();
      bg.a = 1;
      context.Clear(px, bg);
    }
    context.SetClipRect(&px);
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
