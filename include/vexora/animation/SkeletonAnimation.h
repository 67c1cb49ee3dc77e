#pragma once
// A skeleton in the world: a Renderer that advances its AnimationState by
// the engine's scaled frame time in Update, poses the skeleton, and draws
// each slot's attachment in draw order at its bone, tinted by the
// skeleton's colour times the slot's. Skeleton pixels become world units
// through `scale` (0.01: 100 pixels per unit); the root sits at the
// object's position.
//
// Data comes from SetSkeletonData or from a resource path
// (SetSkeletonDataPath, "hero/hero" for Resources/hero/hero.skeleton.json);
// `animationName` with `loop` starts playing on track 0 when set or when the
// component starts. Attachment sprites are loaded through Resources by
// path unless a resolver is set; a missing one is logged once and skipped.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vexora/animation/AnimationState.h"
#include "vexora/animation/Skeleton.h"
#include "vexora/assets/Sprite.h"
#include "vexora/core/Ref.h"
#include "vexora/render/Renderer.h"
#include "vexora/render/SpriteGeometry.h"

namespace vexora {

class SkeletonAnimation : public Renderer {
 public:
  using SpriteResolver = std::function<Sprite*(const std::string& path)>;

  // Replaces the skeleton and the state (listeners set on the old one are
  // dropped); null clears both.
  void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
  const std::string& skeletonDataPath() const { return data_path_; }
  // False (logged) when no skeleton data is at the path.
  bool SetSkeletonDataPath(std::string path);
  void SetSpriteResolver(SpriteResolver resolver);

  Skeleton* skeleton() { return skeleton_.get(); }
  AnimationState* state() { return state_.get(); }
  AnimationStateData* stateData() { return state_data_.get(); }

  const std::string& animationName() const { return animation_name_; }
  // Starts the animation on track 0 (or clears it for "").
  void SetAnimationName(std::string name);
  bool loop = true;
  float timeScale = 1;
  float scale = 0.01f;

  // The skeleton's colour; white when there is no skeleton.
  Color color() const;
  void SetColor(const Color& c);

  void Start() override;
  void Update() override;
  // Poses the skeleton from the state now (Update does after advancing).
  void Pose();

  bool ComputeBounds(Bounds& out) const override;
  void Draw(RenderContext& context, const RenderView& view) override;

 protected:
  bool boundsFollowTransform() const override { return false; }

 private:
  // Appends the slot's attachment quad in object-local units; false when
  // the slot shows nothing.
  bool SlotQuad(std::size_t slot, std::vector<SpriteVertex>& out, Sprite*& sprite) const;
  Sprite* Resolve(std::size_t slot, int attachment) const;

  std::string data_path_;
  std::string animation_name_;
  std::shared_ptr<AnimationStateData> state_data_;
  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<AnimationState> state_;
  SpriteResolver resolver_;
  // Per slot, per attachment: the resolved sprite (cached after the first
  // look-up) and whether it was looked up.
  mutable std::vector<std::vector<Ref<Sprite>>> sprites_;
  mutable std::vector<std::vector<bool>> looked_up_;
  bool started_ = false;
};

}  // namespace vexora
