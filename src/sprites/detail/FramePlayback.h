#pragma once
// What VorAnimation and VorUIAnimation share: the placement-file reader,
// the fixed-step frame rhythm with its frame and cycle-end events, and the
// index rule of single-frame plays. The components befriend FramePlayback;
// `show` is each component's way of putting a frame on screen.

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "vexora/assets/Sprite.h"
#include "vexora/core/Ref.h"
#include "vexora/sprites/PlacementMap.h"

namespace vexora {
class TextAsset;
}

namespace vexora::detail {

struct FramePlayback {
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
  static void SetCycleEnd(A& a, const std::string& key, std::function<void()> call, bool del) {
    auto& slot = a.completeCall_[key];
    slot.a = std::move(call);
    slot.del = del;
  }

  // One fixed step at real time `now`.
  template <class A, class Show>
  static void Step(A& a, float now, Show&& show) {
    if (now - a.lastPlayTime_ < a.playSpeed_) return;
    a.lastPlayTime_ = now;
    if (a.mode == A::PlayMode::Set || !a.playedSprites_) return;
    const std::size_t count = a.playedSprites_->size();
    if (count == 0) return;
    // curFrame is public and may be preset or set out of range: start over.
    if (a.curFrame < 0 || static_cast<std::size_t>(a.curFrame) >= count) a.curFrame = 0;
    Sprite* frame = (*a.playedSprites_)[static_cast<std::size_t>(a.curFrame)].get();
    const unsigned play = a.playGeneration_;
    if (a.actionFrame_) a.actionFrame_(a.curFrame);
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
      if (node.mapped().a) node.mapped().a();
      if (!node.mapped().del && !a.completeCall_.contains(node.key())) a.completeCall_.insert(std::move(node));
    }
    a.curFrame = 0;
  }
};

}  // namespace vexora::detail
