#pragma once
// Plays one list of sprites as a clip on a UI image (when its object is an
// interface rectangle) or on a sprite renderer (otherwise), at a rate in
// frames per second, looping or stopping on the last frame, with callbacks
// on chosen frames.
//
// Stepping: each frame after every LateUpdate and before the render pass
// (one engine system steps all clips, in the order they joined: started or
// enabled again), once
// `speedTime` seconds of scene time (Time::timeSinceLevelLoad, scaled) have
// passed since the last step, the
// frame `curFrame` is shown, its callback (if any) fires, and `curFrame`
// advances (wrapping when looping, else staying on the last frame). A world
// clip that its renderer's cameras do not see skips stepping unless a
// callback is registered, so that callbacks still fire on time. A clip kept
// across a scene load goes on within one interval (scene time starts over).
//
// Set-up (InitState) runs once, on Awake or on the first SetClips: it picks
// or adds the target, and loads the clip from `path` in the engine's
// built-in resource folder (Resources) when `path` is set, at two cycles a
// second. Log lines: "clips length is 0" (error) for a sequence that yields
// sprites when counted but none when copied; "frame img length is 0,so this
// event is happened now" (warning) when a callback is registered without
// frames (it runs at once); "empty" (error, from EventFrame) for a record
// without a callback. Main thread only.

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <ranges>
#include <string>
#include <utility>
#include <vector>

#include "vexora/assets/Sprite.h"
#include "vexora/core/Behaviour.h"
#include "vexora/core/Ref.h"
#include "vexora/core/Vector3.h"
#include "vexora/sprites/EventFrame.h"
#include "vexora/sprites/FrameSequence.h"

namespace vexora {

class Image;
class SpriteRenderer;
namespace detail {
template <class T>
class StepTable;
}

class SrcAnimator : public Behaviour {
 public:
  // Everything the step reads shares one cache line, starting here:
  // thousands of clips step each frame, each first touched by its step.
  alignas(64) float speedTime = 0;  // seconds between frames
  bool loop = true;

 private:
  bool visible_ = false;
  bool hasEvents_ = false;  // !keyFramePool_.empty(), for the step
  bool inited_ = false;
  int clipsCount_ = 0;
  int curFrame_ = 0;
  float lastTime_ = 0;
  unsigned clipsGeneration_ = 0;  // bumped by every SetClips
  const SequenceFrame* frames_ = nullptr;  // clips_'s frames
  Ref<Image> image_;
  Ref<SpriteRenderer> render_;

 public:
  std::string path;  // read by the set-up only

  // Sets the frames, the rate (frames per second; 0: one cycle a second)
  // and looping, clears every callback and shows the first frame. The
  // sequence is enumerated once to count it and once to copy it; its
  // elements are Sprite* or Ref<Sprite>.
  template <std::ranges::input_range R>
  SrcAnimator* SetClips(R&& clips, int speed = 0, bool looping = true) {
    std::size_t counted = 0;
    for (auto it = std::ranges::begin(clips); it != std::ranges::end(clips); ++it) ++counted;
    std::vector<Sprite*> copy;
    if (counted > 0)
      for (auto&& s : clips) copy.emplace_back(AsSprite(s));
    return ApplyClips(counted > 0, std::move(copy), speed, looping);
  }
  // An absent sequence: no frames, no callbacks.
  SrcAnimator* SetClips(std::nullptr_t, int speed = 0, bool looping = true) {
    return ApplyClips(false, {}, speed, looping);
  }
  // Interval := 1 / framesPerSecond seconds.
  SrcAnimator* SetSpeed(float framesPerSecond);
  SrcAnimator* SetPath(std::string path);
  SrcAnimator* Loop(bool looping);

  // A callback for frame `frameCnt`, fired when that frame is shown;
  // removed after firing when `endDel`. A callback already registered for
  // that frame fires at once and is replaced (absent result: that callback
  // destroyed this animator, and nothing was registered). Without frames `a` runs at
  // once (with the warning above).
  SrcAnimator* OnEvent(int frameCnt, std::function<void()> a, bool endDel = true);
  // For the last frame.
  SrcAnimator* OnComplete(std::function<void()> a, bool endDel = true);
  // For the middle frame (clipsCount / 2); with 2 frames or fewer `a` runs
  // at once with the warning.
  SrcAnimator* OnHalf(std::function<void()> a, bool endDel = true);

  // Image: native size, then local scale (rate, rate, rate); renderer:
  // local scale only.
  SrcAnimator* setNativeSize(int rate = 1);
  SrcAnimator* setNativeSize(const Vector3& size);
  // Shows `sp` on whichever targets exist.
  void setSprite(Sprite* sp);

  void InitState();

  Image* image() const;
  SpriteRenderer* render() const;
  // Shared by the clips set to the same sprites in the same order; empty
  // when absent.
  const FrameSequence& clips() const;
  int clipsCount() const { return clipsCount_; }
  int curFrame() const { return curFrame_; }
  bool visible() const { return visible_; }
  bool inited() const { return inited_; }
  float lastTime() const { return lastTime_; }
  // Frames with a callback registered.
  bool HasEvent(int frame) const;

  ~SrcAnimator() override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnBecameVisible() override { visible_ = true; }
  void OnBecameInvisible() override { visible_ = false; }
  void OnDestroy() override;

 private:
  template <class T>
  friend class detail::StepTable;
  static float Now();
  static void Step(SrcAnimator& a, float now) { a.StepFrame(now); }
  static void Prefetch(const SrcAnimator& a, int stage);
  // `now`: scene time, the same all frame.
  void StepFrame(float now);

  static Sprite* AsSprite(Sprite* s) { return s; }
  static Sprite* AsSprite(const Ref<Sprite>& s) { return s.get(); }

  SrcAnimator* ApplyClips(bool any, const std::vector<Sprite*>& copy, int speed, bool looping);
  void ClearEvents();
  std::size_t FindEvent(int frame) const;  // keyFramePool_.size() when none
  // False when the callback destroyed this animator.
  bool Fire(int frame);
  void WarnNoFrames(const std::function<void()>& a);

  int stepSlot_ = -1;     // in the engine's clip table; -1 when out
  bool started_ = false;  // Start ran: enabling joins the table
  std::shared_ptr<const FrameSequence> clips_;
  // Callbacks by frame index. A flat list: a clip holds a handful, and
  // re-registering one that fires every cycle must not allocate.
  std::vector<std::pair<int, EventFrame>> keyFramePool_;
  unsigned generation_ = 0;       // bumped when the callbacks are cleared
};

}  // namespace vexora
