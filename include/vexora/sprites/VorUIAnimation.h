#pragma once
// VorAnimation's frame sequences inside the interface: drawn by the UI
// Image on the same object, placed by anchored positions in canvas units.
// Keys, modes, real-time rhythm on the fixed step, frame and cycle-end
// events, the force lock and placement texts are as in VorAnimation, with
// these differences:
//   - each shown frame resizes the image to the sprite's native size and
//     puts the object's top-left corner (the start step sets its pivot to
//     (0, 1)) at the sprite's placement entry, or at (0, 0) without one;
//     entries are used as read, (x, -y), for any sprite, registered or not
//   - every Play the force lock lets through restarts at frame 0
//   - flipping mirrors the parent rectangle and moves it 50 units right
// Main thread only.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "vexora/assets/Sprite.h"
#include "vexora/core/Behaviour.h"
#include "vexora/core/Ref.h"
#include "vexora/core/Vector2.h"
#include "vexora/sprites/FrameSequence.h"
#include "vexora/sprites/PlacementMap.h"
#include "vexora/sprites/VorAnimation.h"

namespace vexora {

class Image;
class RectTransform;
class TextAsset;
namespace detail {
struct FramePlayback;
}

class VorUIAnimation : public Behaviour {
 public:
  enum class PlayMode { Auto = 0, Set = 1 };
  struct VorEvent {
    std::function<void()> a;
    bool del = false;  // removed after it fires once
  };
  using Sequence = FrameSequence;

  static constexpr float kFlipShift = 50;  // canvas units the parent moves right while flipped

  PlayMode mode = PlayMode::Auto;
  int curFrame = 0;

  // Removes the sequences, turns flipping off, drops the playing sequence
  // and clears the force lock.
  VorUIAnimation* Clear();
  VorUIAnimation* SetFrames(const std::string& key, std::span<Sprite* const> sprites, bool clearClone = true);
  bool HaveKey(const std::string& key) const { return spritesList_.contains(key); }
  VorUIAnimation* SetMode(PlayMode m);

  // Shows frame `frameIndex` (clamped) of a registered sequence, without
  // placement, event or change of the playing state.
  VorUIAnimation* PlayFrame(const std::string& key, int frameIndex);
  // Plays `key` from frame 0 at `speed` seconds a frame.
  VorUIAnimation* Play(float speed, const std::string& key, bool force = false);
  // Shows `sp` with its placement, then fires the frame event with curFrame.
  VorUIAnimation* SetSprite(Sprite* sp);

  VorUIAnimation* SetPlacement(std::shared_ptr<PlacementMap> placement);
  VorUIAnimation* SetPlacement(std::span<TextAsset* const> textArr);
  // (x, -y) per text; throws std::invalid_argument as VorAnimation's does.
  std::shared_ptr<PlacementMap> ReadPlacement(std::span<TextAsset* const> textArr) const;

  VorUIAnimation* OnFrame(std::function<void(int)> frameAction);
  VorUIAnimation* OnComplete(std::function<void()> call, const std::string& key);
  VorUIAnimation* OnStepComplete(std::function<void()> call, const std::string& key);
  // On: parent scale (-1, 1, 1), then its anchored position fanAnchor; off:
  // anchored position parentAnchor, then scale (1, 1, 1).
  VorUIAnimation* SetHorizontalFlipPic(bool fan);

  static VorAnimation::FlippedSprite HorizontalFlipPic(Sprite* sp) { return VorAnimation::HorizontalFlipPic(sp); }
  static std::unique_ptr<Texture2D> VerticalFlipPic(Texture2D* texture2d) {
    return VorAnimation::VerticalFlipPic(texture2d);
  }

  Image* thisImage() const;
  const Sequence* playedSprites() const { return playedSprites_.get(); }
  const std::string& playingKey() const { return playingKey_; }
  float playSpeed() const { return playSpeed_; }
  bool force() const { return force_; }
  bool fan() const { return fan_; }
  const std::shared_ptr<PlacementMap>& placementMap() const { return placementMap_; }
  Vector2 parentAnchor() const { return parentAnchor_; }
  Vector2 fanAnchor() const { return fanAnchor_; }

  void Start() override { StartStep(); }
  void FixedUpdate() override;

 private:
  friend struct detail::FramePlayback;
  void StartStep();
  void ShowFrame(Sprite* sp);

  Ref<Image> thisImage_;
  std::unordered_map<std::string, std::shared_ptr<const Sequence>> spritesList_;
  float playSpeed_ = 0;
  float lastPlayTime_ = 0;
  std::shared_ptr<const Sequence> playedSprites_;
  std::function<void(int)> actionFrame_;
  std::string playingKey_;
  std::shared_ptr<PlacementMap> placementMap_;
  std::unordered_map<std::string, VorEvent> completeCall_;
  Ref<RectTransform> selfTransform_;
  Vector2 parentAnchor_{0, 0};
  Vector2 fanAnchor_{0, 0};
  Ref<RectTransform> parentRect_;
  bool start_ = false;
  bool force_ = false;
  bool fan_ = false;
  unsigned playGeneration_ = 0;
};

}  // namespace vexora
