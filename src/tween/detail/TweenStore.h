#pragma once
// The tweens of the current engine, in slots reused through a free list.
// One per process like the engine's other facades; it attaches its update
// to the current engine's AfterRoutines phase and drops every tween (no
// callbacks) when it finds that engine gone.
//
// Re-entrancy: callbacks may make and kill tweens while a pass runs. No
// reference to a slot is kept across a callback (the slot vector may
// grow); a callback runs moved out of its slot and goes back only if the
// tween is still the same one; killed slots are cleared and reused only
// when no pass or callback is running, so a handle's generation is bumped
// at once but a slot's contents never vanish under a running callback.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "tween/detail/TweenValue.h"
#include "vexora/core/Ref.h"
#include "vexora/core/SystemHandle.h"
#include "vexora/tween/Ease.h"
#include "vexora/tween/LoopType.h"
#include "vexora/tween/Tween.h"

namespace vexora::detail {

class TweenStore {
 public:
  enum class Callback { Update, StepComplete, Complete, Kill };

  // Apart from the slot, which the frame pass reads for every tween: most
  // tweens have no callbacks, and a small slot keeps the pass in cache.
  struct Callbacks {
    std::function<void()> of[4];
  };

  struct Slot {
    std::uint32_t generation = 1;
    bool alive = false;
    bool playing = true;
    bool started = false;
    bool unscaled = false;
    bool has_target = false;
    Ease ease = Ease::OutQuad;
    LoopType loop_type = LoopType::Restart;
    int loops = 1;  // < 0: forever
    int completed_loops = 0;
    std::uint32_t made_in_pass = 0;
    float duration = 0;
    float delay_left = 0;
    float elapsed = 0;
    std::int64_t target_id = 0;
    Ref<Object> target;
    std::unique_ptr<TweenValue> value;
    std::unique_ptr<Callbacks> callbacks;  // made when the first one is set

    std::function<void()>& CallbackFor(Callback which) {
      if (!callbacks) callbacks = std::make_unique<Callbacks>();
      return callbacks->of[static_cast<std::size_t>(which)];
    }
    bool HasCallback(Callback which) const {
      return callbacks && callbacks->of[static_cast<std::size_t>(which)];
    }
  };

  static TweenStore& Instance();

  Tween Add(std::unique_ptr<TweenValue> value, float duration);

  // The live slot of a handle, or nullptr.
  Slot* Find(std::uint32_t slot, std::uint32_t generation);
  void Kill(std::uint32_t slot, bool complete);
  void Complete(std::uint32_t slot);
  int KillWhere(const Object* target, bool all, bool complete);
  int SetPlayingWhere(const Object* target, bool playing);
  int activeCount() const { return active_; }

  // One frame: every live, playing tween made before this pass.
  void Update();

 private:
  void EnsureAttached();
  void DropAll();
  void Advance(std::uint32_t i, float dt);
  // Writes the value for the current loop and time fraction.
  void ApplyAt(Slot& s, float fraction);
  // Runs a callback of slot i; false when the tween is no longer the same
  // live one afterwards (killed, or its target destroyed).
  bool Run(std::uint32_t i, std::uint32_t generation, Callback which);
  // Calls a callback as one running scope; what it throws is logged.
  void Invoke(const std::function<void()>& callback);
  bool StillLive(std::uint32_t i, std::uint32_t generation) const;
  // Ends the tween: OnKill when `notify`, then its slot is retired.
  void Finish(std::uint32_t i, bool notify);
  void Retire(std::uint32_t i);
  void Recycle();

  struct Scope;

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> retired_;
  int active_ = 0;
  int depth_ = 0;  // passes and callbacks running
  std::uint32_t pass_ = 0;
  bool in_pass_ = false;
  SystemHandle system_;
};

}  // namespace vexora::detail
