/*
 * Puts an animated skeleton into the scene by connecting instance_, which holds the skeleton and
 * its playback, to the component's timing, bounds and drawing. Update advances playback, and the
 * bounds are marked stale whenever the data, sprites or pose may have changed. ComputeBounds and
 * Draw both build their vertices through AppendSlot, so they work from the same geometry.
 */
#include "vexora/animation/SkeletonAnimation.h"

#include <algorithm>

#include "render/detail/WorldQuads.h"
#include "vexora/core/Time.h"
#include "vexora/core/Transform.h"
#include "vexora/render/RenderContext.h"

namespace vexora {

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
  instance_.SetData(std::move(data), loop);
  Refresh();
}

bool SkeletonAnimation::SetSkeletonDataPath(std::string path) {
  const bool ok = instance_.SetDataPath(std::move(path), loop);
  Refresh();
  return ok;
}

void SkeletonAnimation::SetSpriteResolver(SkeletonInstance::SpriteResolver resolver) {
  instance_.SetSpriteResolver(std::move(resolver));
  SetBoundsDirty();
}

void SkeletonAnimation::Refresh() { SetBoundsDirty(); }

void SkeletonAnimation::SetAnimationName(std::string name) { instance_.SetAnimationName(std::move(name), loop); }

Color SkeletonAnimation::color() const { return instance_.skeleton() ? instance_.skeleton()->color() : Color::white; }

void SkeletonAnimation::SetColor(const Color& c) {
  // The colour is stored in the skeleton, so without one the call has no effect and color()
  // reports white.
  if (instance_.skeleton()) instance_.skeleton()->SetColor(c);
}

void SkeletonAnimation::Start() { instance_.Start(loop); }

void SkeletonAnimation::Update() {
  instance_.Advance(Time::deltaTime() * timeScale);
  SetBoundsDirty();
}

bool SkeletonAnimation::ComputeBounds(Bounds& out) const {
  // Returns false and leaves `out` alone when there is no skeleton or no slot yields vertices.
  const Skeleton* s = instance_.skeleton();
  if (!s) return false;
  std::vector<SpriteVertex>& v = bounds_scratch_;
  v.clear();
  Sprite* sprite = nullptr;
  for (std::size_t slot = 0; slot < s->slots().size(); ++slot) instance_.AppendSlot(slot, scale, v, sprite);
  if (v.empty()) return false;
  // Starting from the first vertex rather than from zero keeps the local origin out of the box
  // when the skeleton lies away from it.
  float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
  for (const SpriteVertex& p : v) {
    x0 = std::min(x0, p.position.x), x1 = std::max(x1, p.position.x);
    y0 = std::min(y0, p.position.y), y1 = std::max(y1, p.position.y);
  }
  out = detail::WorldQuads::BoundsOf(Rect(x0, y0, x1 - x0, y1 - y0), transform()->localToWorldMatrix());
  return true;
}

void SkeletonAnimation::Draw(RenderContext& context, const RenderView& view) {
  const Skeleton* s = instance_.skeleton();
  if (!s) return;
  std::vector<SpriteVertex>& v = context.scratch();
  const Matrix4x4 m = transform()->localToWorldMatrix();
  const Color tint = s->color();
  for (std::size_t slot = 0; slot < s->slots().size(); ++slot) {
    // The context's scratch buffer is reused for each slot, so it must be emptied before the next
    // one is appended.
    v.clear();
    Sprite* sprite = nullptr;
    if (!instance_.AppendSlot(slot, scale, v, sprite)) continue;
    detail::WorldQuads::Project(v, m, view);
    const Color& c = s->slots()[slot].color;
    // Skeleton and slot colours multiply per channel, alpha included: 0.5 and 0.5 draw at 0.25.
    context.DrawTriangles(sprite->texture().get(), v, Color(tint.r * c.r, tint.g * c.g, tint.b * c.b, tint.a * c.a));
  }
}

}  // namespace vexora
