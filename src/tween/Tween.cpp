/*
 * Implements the Tween handle, a slot number and a generation that name an entry in the shared
 * TweenStore. Each call looks the entry up again; when the lookup fails, setters and controls do
 * nothing and queries return false or zero. The handle holds no tween state itself, so copies of
 * it act on the same entry. Setters return the handle for chaining.
 */
#include "vexora/tween/Tween.h"

#include <utility>

#include "tween/detail/TweenStore.h"
#include "vexora/core/Object.h"

namespace vexora {

namespace {

using detail::TweenStore;

// The result is used only within the calling method and not kept, since a stored pointer would
// bypass the generation check.
TweenStore::Slot* Live(std::uint32_t slot, std::uint32_t generation) {
  return TweenStore::Instance().Find(slot, generation);
}

}  // namespace

Tween& Tween::SetEase(Ease ease) {
  if (auto* s = Live(slot_, generation_)) s->ease = ease;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto* s = Live(slot_, generation_)) {
    // Every negative count is stored as -1 and zero becomes one loop: -7 gives -1, 0 gives 1, 3
    // stays 3.
    s->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    s->loop_type = type;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (auto* s = Live(slot_, generation_)) {
    // A delay has no effect once the tween has started; negative and NaN values become 0.
    if (!s->started) s->delay_left = seconds > 0 ? seconds : 0;
  }
  return *this;
}

Tween& Tween::SetTarget(const Object* target) {
  if (auto* s = Live(slot_, generation_)) {
    // The flag is kept beside the reference because a null reference alone could not tell a
    // destroyed target from a tween that never had one.
    s->has_target = target != nullptr;
    s->target = Ref<Object>(const_cast<Object*>(target));
    s->target_id = target ? target->GetInstanceID() : 0;
  }
  return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
  if (auto* s = Live(slot_, generation_)) s->unscaled = unscaled;
  return *this;
}

namespace {

Tween& SetCallback(Tween& tween, std::uint32_t slot, std::uint32_t generation, TweenStore::Callback which,
                   std::function<void()> callback) {
  // Replaces the callback held for that event; an empty function clears it.
  if (auto* s = Live(slot, generation)) s->CallbackFor(which) = std::move(callback);
  return tween;
}

}  // namespace

Tween& Tween::OnUpdate(std::function<void()> callback) {
  return SetCallback(*this, slot_, generation_, TweenStore::Callback::Update, std::move(callback));
}
Tween& Tween::OnStepComplete(std::function<void()> callback) {
  return SetCallback(*this, slot_, generation_, TweenStore::Callback::StepComplete, std::move(callback));
}
Tween& Tween::OnComplete(std::function<void()> callback) {
  return SetCallback(*this, slot_, generation_, TweenStore::Callback::Complete, std::move(callback));
}
Tween& Tween::OnKill(std::function<void()> callback) {
  return SetCallback(*this, slot_, generation_, TweenStore::Callback::Kill, std::move(callback));
}

void Tween::Pause() {
  if (auto* s = Live(slot_, generation_)) s->playing = false;
}

void Tween::Play() {
  if (auto* s = Live(slot_, generation_)) s->playing = true;
}

void Tween::Kill(bool complete) {
  // The store's Kill takes only a slot number, so the generation must be checked first; otherwise
  // a stale handle could kill a later tween in the same slot.
  if (Live(slot_, generation_)) TweenStore::Instance().Kill(slot_, complete);
}

void Tween::Complete() {
  // Completing also goes by slot alone and needs the same check.
  if (Live(slot_, generation_)) TweenStore::Instance().Complete(slot_);
}

bool Tween::IsActive() const { return Live(slot_, generation_) != nullptr; }

// False both for a paused tween and for one that is gone; IsActive tells the two apart.
bool Tween::IsPlaying() const {
  const auto* s = Live(slot_, generation_);
  return s && s->playing;
}

float Tween::Elapsed() const {
  const auto* s = Live(slot_, generation_);
  return s ? s->elapsed : 0.0f;
}

// Zero can mean no finished loop or a dead handle.
int Tween::CompletedLoops() const {
  const auto* s = Live(slot_, generation_);
  return s ? s->completed_loops : 0;
}

float Tween::Duration() const {
  const auto* s = Live(slot_, generation_);
  return s ? s->duration : 0.0f;
}

}  // namespace vexora
