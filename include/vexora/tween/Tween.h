#pragma once
// A handle to a running tween (made by TweenManager or the shortcuts).
// Handles are cheap values checked by generation: once the tween is killed
// or has completed, every call through any of its handles does nothing and
// the queries read as inactive, even after its slot serves a new tween.
//
// The setters chain: TweenManager::To(...).SetEase(Ease::InOutSine)
//   .SetLoops(-1, LoopType::Yoyo).OnComplete([] { ... });
//
// Life of a tween: it waits out its delay, then reads its start value (the
// getter is called at that moment, not when the tween is made), then moves
// for `duration` seconds per loop. The callbacks, all on the main thread:
//   OnUpdate        after every frame's new value was set
//   OnStepComplete  at the end of each loop (the last one included)
//   OnComplete      once, after the last loop (never with infinite loops)
//   OnKill          once, when the tween stops for any reason but the
//                   destruction of its target
// A tween whose target object was destroyed is killed at its next update
// without calling its setter or any of its callbacks (they may reach the
// target). Callbacks may make, kill, pause or complete tweens, their own
// included; tweens made inside a callback start moving in the next frame.

#include <cstdint>
#include <functional>

#include "vexora/tween/Ease.h"
#include "vexora/tween/LoopType.h"

namespace vexora {

class Object;

class Tween {
 public:
  // An empty handle: inactive.
  Tween() = default;
  Tween(std::uint32_t slot, std::uint32_t generation) : slot_(slot), generation_(generation) {}

  // Default Ease::OutQuad.
  Tween& SetEase(Ease ease);
  // `loops` times in all (1 by default); -1 (any negative) repeats forever;
  // 0 is taken as 1.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Seconds before the first loop starts (once, not before every loop);
  // ignored once the tween has started.
  Tween& SetDelay(float seconds);
  // The object whose tweens TweenManager::Kill/Pause/Play(target) reach and
  // whose destruction kills this tween. The shortcuts set it.
  Tween& SetTarget(const Object* target);
  // Advances with the unscaled frame time (ignores Time.timeScale).
  Tween& SetUnscaled(bool unscaled = true);
  Tween& OnUpdate(std::function<void()> callback);
  Tween& OnStepComplete(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);
  Tween& OnKill(std::function<void()> callback);

  void Pause();
  void Play();
  // Stops the tween; with `complete`, it first jumps to its end (as Complete).
  void Kill(bool complete = false);
  // Sets the end value of the last loop (of the current loop when looping
  // forever), calls OnUpdate, OnStepComplete and OnComplete, then kills it.
  void Complete();

  // Not yet killed or completed.
  bool IsActive() const;
  // Active and not paused (a tween still in its delay counts as playing).
  bool IsPlaying() const;
  // Seconds into the current loop (0 while in the delay); loops completed.
  float Elapsed() const;
  int CompletedLoops() const;
  float Duration() const;

  bool operator==(const Tween&) const = default;

 private:
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;  // 0 is never a live generation
};

}  // namespace vexora
