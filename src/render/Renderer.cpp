/*
 * Ties a renderer's registration with the shared RenderWorld to being enabled, and answers bounds
 * and sorting order from caches checked against version counters.
 */
#include "vexora/render/Renderer.h"

#include "render/detail/RenderWorld.h"
#include "vexora/core/Transform.h"
#include "vexora/render/SortingLayer.h"

namespace vexora {

Renderer::~Renderer() {
  if (slot_ >= 0) detail::RenderWorld::Instance().RemoveRenderer(this);
}

Bounds Renderer::bounds() const {
  // A moved transform has a new world version, so stale bounds are recomputed on each call; this
  // const path does not store them.
  if (has_bounds_ && !bounds_dirty_ && bounds_version_ == transform()->worldVersion()) return bounds_;
  Bounds b;
  b.center = transform()->position();
  ComputeBounds(b);
  return b;
}

int Renderer::sortingLayerValue() const {
  const unsigned v = SortingLayer::version();
  if (layer_version_ != v) {
    layer_value_ = SortingLayer::GetLayerValueFromName(sorting_layer_);
    layer_version_ = v;
  }
  return layer_value_;
}

void Renderer::OnEnable() { detail::RenderWorld::Instance().AddRenderer(this); }

void Renderer::OnDisable() {
  detail::RenderWorld::Instance().RemoveRenderer(this);
  has_bounds_ = false;
  bounds_dirty_ = true;
  // Cleared before the notification, so code running inside it already reads the renderer as
  // hidden.
  if (visible_) {
    visible_ = false;
    detail::RenderWorld::NotifyVisibility(*this, false);
  }
}

}  // namespace vexora
