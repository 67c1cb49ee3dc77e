/*
 * Draws a posed skeleton as one interface mesh with a single texture. Setters and the frame update
 * pass their work to the SkeletonInstance and mark the vertices dirty; building the mesh then
 * reads the pose back slot by slot. The first visible slot that yields geometry decides the
 * texture, and slots that use another one are left out.
 */
#include "vexora/animation/SkeletonGraphic.h"

#include "vexora/assets/Texture2D.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Logger.h"
#include "vexora/core/Time.h"
#include "vexora/ui/CanvasRenderer.h"
#include "vexora/ui/UiMesh.h"

namespace vexora {

void SkeletonGraphic::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
  instance_.SetData(std::move(data), loop);
  Refresh();
}

bool SkeletonGraphic::SetSkeletonDataPath(std::string path) {
  const bool ok = instance_.SetDataPath(std::move(path), loop);
  Refresh();
  return ok;
}

void SkeletonGraphic::SetSpriteResolver(SkeletonInstance::SpriteResolver resolver) {
  instance_.SetSpriteResolver(std::move(resolver));
  SetVerticesDirty();
}

void SkeletonGraphic::Refresh() {
  // Arms the mixed-texture error again, so that new data can report its own clash.
  mixed_logged_ = false;
  SetColor(skeletonColor());
  SetVerticesDirty();
}

void SkeletonGraphic::SetAnimationName(std::string name) { instance_.SetAnimationName(std::move(name), loop); }

void SkeletonGraphic::SetSkeletonColor(const Color& c) {
  if (!instance_.skeleton()) return;
  instance_.skeleton()->SetColor(c);
  SetColor(c);
}

void SkeletonGraphic::Start() { instance_.Start(loop); }

void SkeletonGraphic::Update() {
  if (!instance_.skeleton()) return;
  instance_.Advance(Time::deltaTime() * timeScale);
  const Color c = skeletonColor();
  if (c != color()) SetColor(c);
  SetVerticesDirty();
}

Texture2D* SkeletonGraphic::MeshTexture() const {
  const Skeleton* s = instance_.skeleton();
  if (!s) return nullptr;
  // The geometry is thrown away. Running the same AppendSlot test as OnPopulateMesh makes both
  // agree on which slot comes first.
  std::vector<SpriteVertex> scratch;
  for (std::size_t slot = 0; slot < s->slots().size(); ++slot) {
    Sprite* sprite = nullptr;
    scratch.clear();
    if (s->slots()[slot].color.a > 0 && instance_.AppendSlot(slot, scale, scratch, sprite))
      return sprite->texture().get();
  }
  return nullptr;
}

void SkeletonGraphic::OnPopulateMesh(UiMesh& mesh) const {
  const Skeleton* s = instance_.skeleton();
  Texture2D* texture = MeshTexture();
  if (!s || !texture) return;
  for (std::size_t slot = 0; slot < s->slots().size(); ++slot) {
    if (s->slots()[slot].color.a <= 0) continue;
    // Marks where this slot's vertices begin, so a slot with the wrong texture can be cut off
    // again: with 8 vertices before and 4 appended, the resize goes back to 8.
    const std::size_t from = mesh.vertices.size();
    Sprite* sprite = nullptr;
    if (!instance_.AppendSlot(slot, scale, mesh.vertices, sprite)) continue;
    if (sprite->texture().get() != texture) {
      mesh.vertices.resize(from);
      // Update dirties the mesh each frame, so without this flag the error would repeat with each
      // rebuild.
      if (!mixed_logged_)
        Logger::Error("SkeletonGraphic '" + gameObject()->name() + "': slot '" + s->data().slots()[slot].name +
                      "' uses another texture than the first slot; the interface draws one texture, so it is skipped");
      mixed_logged_ = true;
    }
  }
}

void SkeletonGraphic::UpdateTexture(CanvasRenderer& renderer) const { renderer.SetTexture(MeshTexture()); }

}  // namespace vexora
