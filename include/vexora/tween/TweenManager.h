#pragma once
// Makes tweens and acts on them by target. Tweens belong to the current
// Engine: they advance once per frame in its AfterRoutines phase (after the
// routines, before LateUpdate; see Engine.h) by Time.deltaTime, or by the
// unscaled frame time for tweens set so, and are dropped, without callbacks,
// when that engine is gone. A paused tween keeps its place.
//
// A duration of zero or less completes the tween in its first update (after
// its delay): the end value is set and OnUpdate, OnStepComplete,
// OnComplete and OnKill run once; loops are ignored.

#include <cstdint>
#include <functional>
#include <type_traits>

#include "vexora/core/Color.h"
#include "vexora/core/Vector2.h"
#include "vexora/core/Vector3.h"
#include "vexora/tween/Tween.h"

namespace vexora {

class Object;

// The value types a getter/setter tween can move. Integers (32 and 64 bit)
// move in whole steps: the eased value rounded to the nearest integer.
template <class T>
concept TweenableValue = std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, std::int64_t> ||
                         std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Color>;

class TweenManager {
 public:
  // A tween from getter() (read when it starts) to `end` over `duration`
  // seconds, written through setter. It has no target until SetTarget.
  template <TweenableValue T>
  static Tween To(std::type_identity_t<std::function<T()>> getter,
                  std::type_identity_t<std::function<void(T)>> setter, T end, float duration);

  // A punch: the value leaves its start towards start + punch and swings
  // back and forth around the start with a decaying amplitude, ending
  // exactly on the start. The motion has max(2, vibrato x duration) legs:
  // the first reaches start + punch; the later ones alternate between the
  // far side, at `elasticity` (0..1) of the decayed amplitude, and the
  // punch side, the amplitude falling by punch / legs per leg; the last leg
  // returns to the start. Each leg lasts longer than the one before
  // (proportional to its number), so the shake slows as it settles.
  static Tween Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                     float duration, int vibrato = 10, float elasticity = 1.0f);

  // Every tween whose target is `target` (by identity, destroyed or not).
  // Each returns how many tweens it reached.
  static int Kill(const Object* target, bool complete = false);
  static int Pause(const Object* target);
  static int Play(const Object* target);
  static int KillAll(bool complete = false);

  // Tweens not yet killed or completed.
  static int ActiveCount();
};

extern template Tween TweenManager::To<float>(std::function<float()>, std::function<void(float)>, float, float);
extern template Tween TweenManager::To<int>(std::function<int()>, std::function<void(int)>, int, float);
extern template Tween TweenManager::To<std::int64_t>(std::function<std::int64_t()>,
                                                     std::function<void(std::int64_t)>, std::int64_t, float);
extern template Tween TweenManager::To<Vector2>(std::function<Vector2()>, std::function<void(Vector2)>, Vector2,
                                                float);
extern template Tween TweenManager::To<Vector3>(std::function<Vector3()>, std::function<void(Vector3)>, Vector3,
                                                float);
extern template Tween TweenManager::To<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);

}  // namespace vexora
