#pragma once
// What VorAnimation and VorUIAnimation share: the placement-file reader,
// the fixed-step frame rhythm with its frame and cycle-end events, and the
// index rule of single-frame plays. The components befriend FramePlayback;
// `show` is each component's way of putting a frame on screen.

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "vexora/assets/Sprite.h"
#include "vexora/core/Ref.h"
#include "vexora/sprites/FrameSequence.h"
#include "vexora/sprites/PlacementMap.h"

namespace vexora {
class TextAsset;
}

namespace vexora::detail {

struct FramePlayback {
  static void LogError(const char* text);
  static void ClearClone(std::span<Sprite* const> sprites);

  // Each text: carriage returns removed, split at line feeds; with at least
  // two lines, (x * sx, y * sy) of the first two under the asset's name.
  // Throws std::invalid_argument naming the asset for a line that is not
  // one decimal number.
  static std::shared_ptr<PlacementMap> ReadPlacement(std::span<TextAsset* const> texts, float sx, float sy);

  // The frame a single-frame play shows: `index`, the last frame at or
  // beyond it, the first for a negative one.
  static std::size_t FrameAt(std::size_t count, int index) {
    if (index < 0) return 0;
    return static_cast<std::size_t>(index) >= count ? count - 1 : static_cast<std::size_t>(index);
  }

  template <class A>
  static A* SetCycleEnd(A& a, const std::string& key, std::function<void()> call, bool del) {
    auto& slot = a.completeCall_[key];
    slot.a = std::move(call);
    slot.del = del;
    return &a;
  }

  template <class A>
  static A* SetFrameEvent(A& a, std::function<void(int)> frameAction) {
    a.actionFrame_ = std::move(frameAction);
    return &a;
  }

  template <class A>
  static A* SetMode(A& a, typename A::PlayMode m) {
    a.mode = m;
    a.curFrame = 0;
    return &a;
  }

  template <class A>
  static A* SetPlacementMap(A& a, std::shared_ptr<PlacementMap> placement) {
    if (placement) a.placementMap_ = std::move(placement);
    return &a;
  }

  // A text that does not parse is logged at error level; the map stays.
  template <class A>
  static A* SetPlacementTexts(A& a, std::span<TextAsset* const> texts) {
    try {
      a.placementMap_ = a.ReadPlacement(texts);
    } catch (const std::exception& e) {
      LogError(e.what());
    }
    return &a;
  }

  // Clear: no sequences, not flipped, nothing playing, unlocked.
  template <class A>
  static A* Stop(A& a) {
    a.spritesList_.clear();
    a.SetHorizontalFlipPic(false);
    a.playedSprites_.reset();
    ++a.playGeneration_;
    a.force_ = false;
    return &a;
  }

  // The sequence of these sprites, shared by every animation that
  // registered the same sprites in the same order (characters of one kind
  // do), so that thousands of them step over one array. Sequences never
  // change once made.
  static std::shared_ptr<const FrameSequence> Shared(std::span<Sprite* const> sprites);

  template <class A>
  static void StoreFrames(A& a, const std::string& key, std::span<Sprite* const> sprites, bool clearClone) {
    if (clearClone) ClearClone(sprites);
    a.spritesList_[key] = Shared(sprites);
  }

  // The frame a single-frame play of `key` shows, or absent.
  template <class A>
  static Sprite* FrameOf(A& a, const std::string& key, int frameIndex) {
    a.StartStep();
    auto it = a.spritesList_.find(key);
    if (it == a.spritesList_.end() || it->second->empty()) return nullptr;
    const auto& frames = *it->second;
    return frames[FrameAt(frames.size(), frameIndex)].sprite.get();
  }

  // The force lock, then the start step and the interval; false when the
  // play is locked out.
  template <class A>
  static bool Admit(A& a, float speed, bool force) {
    if (a.force_ && !force) return false;
    a.force_ = force;
    a.StartStep();
    a.playSpeed_ = speed;
    return true;
  }

  // Starts `key` at frame 0 at real time `now`: its first frame is shown
  // through SetSprite (which fires the frame event with 0).
  template <class A>
  static void Begin(A& a, const std::string& key, float now) {
    a.lastPlayTime_ = now;
    a.curFrame = 0;
    auto it = a.spritesList_.find(key);
    a.playedSprites_ = it == a.spritesList_.end() ? nullptr : it->second;
    ++a.playGeneration_;
    a.playingKey_ = key;  // also an unknown key: the next play of it starts over
    if (a.playedSprites_ && !a.playedSprites_->empty()) a.SetSprite((*a.playedSprites_)[0].sprite.get());
  }

  // One fixed step at real time `now`; show(frame) puts the frame on screen.
  template <class A, class Show>
  static void Step(A& a, float now, Show&& show) {
    if (now - a.lastPlayTime_ < a.playSpeed_) return;
    a.lastPlayTime_ = now;
    if (a.mode == A::PlayMode::Set || !a.playedSprites_) return;
    const std::size_t count = a.playedSprites_->size();
    if (count == 0) return;
    // curFrame is public and may be preset or set out of range: start over.
    if (a.curFrame < 0 || static_cast<std::size_t>(a.curFrame) >= count) a.curFrame = 0;
    const SequenceFrame& frame = (*a.playedSprites_)[static_cast<std::size_t>(a.curFrame)];
    const unsigned play = a.playGeneration_;
    if (a.actionFrame_) {
      const Ref<A> alive(&a);
      a.actionFrame_(a.curFrame);
      if (!alive) return;  // the event destroyed the component
    }
    // The frame event started another sequence or cleared this one: its
    // frame is not shown over the new one.
    if (play != a.playGeneration_) return;
    show(frame);
    if (static_cast<std::size_t>(++a.curFrame) < count) return;
    // The event leaves the map while it runs (a node moves without
    // allocating) so that it may replace itself; a kept one goes back
    // unless it was replaced meanwhile.
    if (auto it = a.completeCall_.find(a.playingKey_); it != a.completeCall_.end()) {
      auto node = a.completeCall_.extract(it);
      const Ref<A> alive(&a);
      if (node.mapped().a) node.mapped().a();
      if (!alive) return;
      if (!node.mapped().del && !a.completeCall_.contains(node.key())) a.completeCall_.insert(std::move(node));
    }
    a.curFrame = 0;
  }
};

}  // namespace vexora::detail
