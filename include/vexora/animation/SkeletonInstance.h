#pragma once
// What both skeleton components share: the data (set directly or loaded
// from a resource path), the posed Skeleton, its AnimationState, the
// animation named for track 0, and the attachment sprites, resolved once
// each through Resources (or a resolver set by tools and tests). A missing
// sprite is logged once and skipped.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vexora/animation/AnimationState.h"
#include "vexora/animation/Skeleton.h"
#include "vexora/assets/Sprite.h"
#include "vexora/core/Ref.h"
#include "vexora/render/SpriteGeometry.h"

namespace vexora {

class SkeletonInstance {
 public:
  using SpriteResolver = std::function<Sprite*(const std::string& path)>;

  // Replaces the skeleton and the state (listeners set on the old state are
  // dropped) and poses it; null clears both. After Start, the named
  // animation plays on the new state at once.
  void SetData(std::shared_ptr<const SkeletonData> data, bool loop = true);
  const std::string& dataPath() const { return data_path_; }
  // False (logged) when no skeleton data is at the path.
  bool SetDataPath(std::string path, bool loop = true);

  // Track 0's animation by name: set after Start it plays at once ("" clears
  // the track); set before, it plays at Start.
  const std::string& animationName() const { return animation_name_; }
  void SetAnimationName(std::string name, bool loop);
  // The owner started: plays the named animation unless track 0 is busy.
  void Start(bool loop);
  void SetSpriteResolver(SpriteResolver resolver);

  Skeleton* skeleton() const { return skeleton_.get(); }
  AnimationState* state() const { return state_.get(); }
  AnimationStateData* stateData() const { return state_data_.get(); }

  // Advances the state by `delta` seconds and poses the skeleton.
  void Advance(float delta);
  // Poses the skeleton from the state as it is.
  void Pose();

  // Appends the slot's attachment as two triangles, in skeleton pixels
  // times `scale`; false (nothing appended) when the slot shows nothing.
  bool AppendSlot(std::size_t slot, float scale, std::vector<SpriteVertex>& out, Sprite*& sprite) const;

 private:
  Sprite* Resolve(std::size_t slot, int attachment) const;

  void PlayNamed(bool loop);

  std::string data_path_;
  std::string animation_name_;
  bool started_ = false;
  std::shared_ptr<AnimationStateData> state_data_;
  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<AnimationState> state_;
  SpriteResolver resolver_;
  // Per slot, per attachment: the resolved sprite and whether it was looked up.
  mutable std::vector<std::vector<Ref<Sprite>>> sprites_;
  mutable std::vector<std::vector<bool>> looked_up_;
};

}  // namespace vexora
