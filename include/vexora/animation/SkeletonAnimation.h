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

#include <memory>
#include <string>

#include "vexora/animation/SkeletonInstance.h"
#include "vexora/render/Renderer.h"

namespace vexora {

class SkeletonAnimation : public Renderer {
 public:
  void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
  const std::string& skeletonDataPath() const { return instance_.dataPath(); }
  bool SetSkeletonDataPath(std::string path);
  void SetSpriteResolver(SkeletonInstance::SpriteResolver resolver);

  Skeleton* skeleton() { return instance_.skeleton(); }
  AnimationState* state() { return instance_.state(); }
  AnimationStateData* stateData() { return instance_.stateData(); }

  const std::string& animationName() const { return instance_.animationName(); }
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

  bool ComputeBounds(Bounds& out) const override;
  void Draw(RenderContext& context, const RenderView& view) override;

 protected:
  bool boundsFollowTransform() const override { return false; }

 private:
  // After new data: the graphic's or renderer's own refresh.
  void Refresh();

  SkeletonInstance instance_;
  mutable std::vector<SpriteVertex> bounds_scratch_;  // kept: bounds are taken every frame
};

}  // namespace vexora
