#pragma once
// Frame animation of a world character or effect: frame sequences under
// string keys, drawn by the SpriteRenderer on the same object, stepped on
// the engine's fixed step by real time (Time::realtimeSinceStartup,
// unscaled), each frame placed by an offset read from placement texts, the
// character flipped horizontally by flipping its parent object.
//
// Placement: an entry (px, py) (already scaled and with y negated) puts a
// registered sprite of w x h pixels at local position
// ((w/2 + px) / 100, (-h/2 + py) / 100, 0); a sprite without an entry, or
// never registered with SetFrames, sits at the local origin.
//
// Stepping: within each fixed step, after every FixedUpdate of that step
// (one engine system steps all characters, in the order they joined:
// started or enabled again).
//
// Playing: Play(speed, key) shows frame 0 at once and fires the frame event
// with 0; each fixed step at least `speed` seconds after the last one fires
// the frame event with curFrame, shows that frame and advances; at the end
// of a cycle the key's cycle-end event fires and the sequence loops (so
// frame 0 lasts two intervals in the first cycle). A forced play locks out
// unforced ones until Clear. In mode Set the fixed step shows nothing.
//
// Frame indices out of range never crash: a single-frame play clamps to
// the first or last frame, and a curFrame outside the sequence restarts it.
// Events may call back into the component. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vexora/assets/Sprite.h"
#include "vexora/assets/Texture2D.h"
#include "vexora/core/Behaviour.h"
#include "vexora/core/Ref.h"
#include "vexora/core/Vector2.h"
#include "vexora/sprites/FrameSequence.h"
#include "vexora/sprites/PlacementMap.h"

namespace vexora {

class SpriteRenderer;
class TextAsset;
class Transform;
namespace detail {
struct FramePlayback;
template <class T>
class StepTable;
}

class VorAnimation : public Behaviour {
 public:
  enum class PlayMode { Auto = 0, Set = 1 };
  struct VorEvent {
    std::function<void()> a;
    bool del = false;  // removed after it fires once
  };
  // A flipped copy of a sprite with the texture it is cut from.
  struct FlippedSprite {
    std::unique_ptr<Texture2D> texture;
    std::unique_ptr<Sprite> sprite;
  };
  using Sequence = FrameSequence;

  PlayMode mode = PlayMode::Auto;
  int curFrame = 0;  // the next frame to show when playing

  // Removes the sequences and sizes, turns flipping off, drops the playing
  // sequence and clears the force lock. Events, placement, key and
  // curFrame stay.
  VorAnimation* Clear();
  // Stores `sprites` under `key` (replacing an earlier sequence; one that
  // plays goes on playing) after ClearClone when asked, and records each
  // sprite's size entry.
  VorAnimation* SetFrames(const std::string& key, std::span<Sprite* const> sprites, bool clearClone = true);
  bool HaveKey(const std::string& key) const { return spritesList_.contains(key); }
  VorAnimation* SetMode(PlayMode m);

  // Shows frame `frameIndex` of a registered sequence (clamped) without
  // placement, event or change of the playing state.
  VorAnimation* Play(const std::string& key, int frameIndex = 0);
  // Plays `key` at `speed` seconds a frame. With continuePlaying, the key
  // already playing keeps its frame and only takes the new interval.
  VorAnimation* Play(float speed, const std::string& key, bool force = false, bool continuePlaying = true);
  // Shows `sp` with its placement, then fires the frame event with curFrame.
  VorAnimation* SetSprite(Sprite* sp);
  // Shows `sp` with its placement.
  void setSprite(Sprite* sp);

  // An absent map leaves the current one.
  VorAnimation* SetPlacement(std::shared_ptr<PlacementMap> placement);
  // Reads the texts; a bad one is logged at error level and the current
  // map stays.
  VorAnimation* SetPlacement(std::span<TextAsset* const> textArr);
  // A new map: for each text with at least two lines x and y,
  // (x * scaleRate, -y * scaleRate) under the asset's name. Throws
  // std::invalid_argument when one of those lines is not a number.
  std::shared_ptr<PlacementMap> ReadPlacement(std::span<TextAsset* const> textArr) const;
  // For texts read afterwards.
  VorAnimation* SetScaleRate(float r);

  // Replaces the frame event (absent removes it).
  VorAnimation* OnFrame(std::function<void(int)> frameAction);
  // A cycle-end event for `key`, fired once; replaces any for that key.
  VorAnimation* OnComplete(std::function<void()> call, const std::string& key);
  // The same, fired at the end of every cycle.
  VorAnimation* OnStepComplete(std::function<void()> call, const std::string& key);

  // Flips the parent: on, scale (-1, 1, 1) then position fanAnchor; off,
  // position parentAnchor then scale (1, 1, 1); the current state is left
  // as it is.
  VorAnimation* SetHorizontalFlipPic(bool fan);

  // A copy of `sp` mirrored left to right (its rectangle mirrored with the
  // texture, so a sprite cut from a sheet keeps its picture), at 100 pixels
  // per unit. Empty for an absent sprite or texture.
  static FlippedSprite HorizontalFlipPic(Sprite* sp);
  // A copy of the texture with its rows in reverse order; absent for an
  // absent texture.
  static std::unique_ptr<Texture2D> VerticalFlipPic(Texture2D* texture2d);

  SpriteRenderer* thisImage() const;
  const Sequence* playedSprites() const { return playedSprites_.get(); }
  const std::string& playingKey() const { return playingKey_; }
  float playSpeed() const { return playSpeed_; }
  float lastPlayTime() const { return lastPlayTime_; }
  float scaleRate() const { return scaleRate_; }
  bool force() const { return force_; }
  bool fan() const { return fan_; }
  bool started() const { return start_; }
  const std::shared_ptr<PlacementMap>& placementMap() const { return placementMap_; }
  Vector2 parentAnchor() const { return parentAnchor_; }
  // The size entry of a registered sprite (half width, minus half height).
  const Vector2* spriteSize(const Sprite* sp) const;

  ~VorAnimation() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend struct detail::FramePlayback;
  template <class T>
  friend class detail::StepTable;
  static float Now();
  static void Step(VorAnimation& a, float now);
  static void Prefetch(const VorAnimation& a, int stage);
  void StartStep();
  // Shows `sp` placed by its entry and the size entry `half` (absent: not
  // registered, so at the origin).
  void ShowPlaced(Sprite* sp, const Vector2* half);

  // What the fixed step reads, together (10,000 characters step per fixed
  // step: a few cache lines each).
  float playSpeed_ = 0;
  float lastPlayTime_ = 0;
  unsigned playGeneration_ = 0;  // bumped when a play starts or is dropped
  std::shared_ptr<const Sequence> playedSprites_;
  std::function<void(int)> actionFrame_;
  Ref<SpriteRenderer> thisImage_;
  std::shared_ptr<PlacementMap> placementMap_;
  int stepSlot_ = -1;     // in the engine's character table; -1 when out
  bool joinable_ = false;  // Start ran: enabling joins the table

  std::unordered_map<std::string, std::shared_ptr<const Sequence>> spritesList_;
  std::string playingKey_;
  std::unordered_map<std::int64_t, Vector2> spriteSize_;  // by sprite instance id
  std::unordered_map<std::string, VorEvent> completeCall_;
  Vector2 parentAnchor_{0, 0};
  Vector2 fanAnchor_{0, 0};
  Ref<Transform> parentRect_;
  bool start_ = false;
  float scaleRate_ = 4;
  bool force_ = false;
  bool fan_ = false;
};

}  // namespace vexora
