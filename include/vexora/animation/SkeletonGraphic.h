#pragma once
// A skeleton in the interface: a Graphic that advances its AnimationState
// by the engine's scaled frame time in Update, poses the skeleton and
// rebuilds its mesh. The root sits at the rectangle's pivot; skeleton
// pixels are canvas units times `scale`.
//
// An interface mesh has one texture and one tint, so: the attachments
// must share one texture (an atlas; slots on another texture are skipped,
// logged once), slot colours are not shown beyond hiding a slot whose
// alpha is 0, and the graphic's colour follows the skeleton's (set the
// colour and alpha on skeleton(), or through SetSkeletonColor).

#include <memory>
#include <string>

#include "vexora/animation/SkeletonInstance.h"
#include "vexora/ui/Graphic.h"

namespace vexora {

class SkeletonGraphic : public Graphic {
 public:
  void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
  const std::string& skeletonDataPath() const { return instance_.dataPath(); }
  bool SetSkeletonDataPath(std::string path);
  void SetSpriteResolver(SkeletonInstance::SpriteResolver resolver);

  Skeleton* skeleton() { return instance_.skeleton(); }
  AnimationState* state() { return instance_.state(); }
  AnimationStateData* stateData() { return instance_.stateData(); }

  const std::string& animationName() const { return instance_.animationName(); }
  void SetAnimationName(std::string name);
  bool loop = true;
  float timeScale = 1;
  float scale = 1;

  Color skeletonColor() const { return instance_.skeleton() ? instance_.skeleton()->color() : Color::white; }
  void SetSkeletonColor(const Color& c);

  void Start() override;
  void Update() override;

 protected:
  void OnPopulateMesh(UiMesh& mesh) const override;
  void UpdateTexture(CanvasRenderer& renderer) const override;

 private:
  // After new data: the graphic's or renderer's own refresh.
  void Refresh();
  // The texture of the first slot drawn, or null.
  Texture2D* MeshTexture() const;

  SkeletonInstance instance_;
  mutable bool mixed_logged_ = false;
};

}  // namespace vexora
