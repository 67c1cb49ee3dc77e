/*
 * Creates tweens and controls them in groups, with TweenStore holding all the state. To and Punch
 * wrap the accessors in a value object that the store takes over, and return the handle the store
 * made for it. The group calls forward to the store, which selects by target or takes every tween.
 */
#include "vexora/tween/TweenManager.h"

#include <memory>
#include <utility>

#include "tween/detail/PropertyValue.h"
#include "tween/detail/PunchValue.h"
#include "tween/detail/TweenStore.h"

namespace vexora {

using detail::TweenStore;

// The identity wrapper keeps the accessors out of type deduction, so T comes from the end value or
// the explicit argument and plain lambdas convert to std::function.
template <TweenableValue T>
Tween TweenManager::To(std::type_identity_t<std::function<T()>> getter,
                       std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
  return TweenStore::Instance().Add(
      std::make_unique<detail::PropertyValue<T>>(std::move(getter), std::move(setter), end), duration);
}

// The template body is visible only here, so callers elsewhere can link just the types listed
// below; a new tweenable type needs its own line.
template Tween TweenManager::To<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween TweenManager::To<int>(std::function<int()>, std::function<void(int)>, int, float);
template Tween TweenManager::To<std::int64_t>(std::function<std::int64_t()>, std::function<void(std::int64_t)>,
                                              std::int64_t, float);
template Tween TweenManager::To<Vector2>(std::function<Vector2()>, std::function<void(Vector2)>, Vector2, float);
template Tween TweenManager::To<Vector3>(std::function<Vector3()>, std::function<void(Vector3)>, Vector3, float);
template Tween TweenManager::To<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);

Tween TweenManager::Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                          float duration, int vibrato, float elasticity) {
  // The duration goes in twice: the punch value needs it for its own shape, the store for timing.
  return TweenStore::Instance().Add(std::make_unique<detail::PunchValue>(std::move(getter), std::move(setter), punch,
                                                                         duration, vibrato, elasticity),
                                    duration);
}

// The middle argument false limits the call to tweens with this target.
int TweenManager::Kill(const Object* target, bool complete) {
  return TweenStore::Instance().KillWhere(target, false, complete);
}
int TweenManager::Pause(const Object* target) { return TweenStore::Instance().SetPlayingWhere(target, false); }
int TweenManager::Play(const Object* target) { return TweenStore::Instance().SetPlayingWhere(target, true); }
// Here the flag is true, so the null target is not used as a filter and every tween is selected.
int TweenManager::KillAll(bool complete) { return TweenStore::Instance().KillWhere(nullptr, true, complete); }
int TweenManager::ActiveCount() { return TweenStore::Instance().activeCount(); }

}  // namespace vexora
