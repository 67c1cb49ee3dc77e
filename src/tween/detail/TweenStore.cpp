#include "tween/detail/TweenStore.h"

#include <exception>
#include <string>
#include <utility>

#include "vexora/core/Engine.h"
#include "vexora/core/Logger.h"
#include "vexora/core/Time.h"
#include "vexora/tween/Easing.h"

namespace vexora::detail {

// Counts a running pass or callback; the outermost one recycles retired
// slots on the way out.
struct TweenStore::Scope {
  explicit Scope(TweenStore& store) : store(store) { ++store.depth_; }
  ~Scope() {
    if (--store.depth_ == 0) store.Recycle();
  }
  TweenStore& store;
};

TweenStore& TweenStore::Instance() {
  static TweenStore store;
  return store;
}

void TweenStore::EnsureAttached() {
  if (system_.active()) return;
  // The engine the tweens belonged to is gone (or there never was one).
  DropAll();
  if (Engine* engine = Engine::TryCurrent())
    system_ = engine->AddSystem(EnginePhase::AfterRoutines, 0, "tweens", [] { TweenStore::Instance().Update(); });
}

void TweenStore::DropAll() {
  if (depth_ > 0) return;  // never under a running callback
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    if (!slots_[i].alive) continue;
    slots_[i].alive = false;
    ++slots_[i].generation;
    Retire(i);
  }
  active_ = 0;
  Recycle();
}

Tween TweenStore::Add(std::unique_ptr<TweenValue> value, float duration) {
  EnsureAttached();
  std::uint32_t i;
  if (!free_.empty()) {
    i = free_.back();
    free_.pop_back();
  } else {
    i = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[i];
  s.alive = true;
  s.value = std::move(value);
  s.duration = duration;
  s.made_in_pass = in_pass_ ? pass_ : 0;
  ++active_;
  return Tween(i, s.generation);
}

TweenStore::Slot* TweenStore::Find(std::uint32_t slot, std::uint32_t generation) {
  if (slot >= slots_.size()) return nullptr;
  Slot& s = slots_[slot];
  return s.alive && s.generation == generation ? &s : nullptr;
}

bool TweenStore::StillLive(std::uint32_t i, std::uint32_t generation) const {
  const Slot& s = slots_[i];
  return s.alive && s.generation == generation && (!s.has_target || s.target);
}

void TweenStore::Invoke(const std::function<void()>& callback) {
  Scope scope(*this);
  try {
    callback();
  } catch (const std::exception& e) {
    Logger::Error(std::string("tween callback threw: ") + e.what());
  } catch (...) {
    Logger::Error("tween callback threw");
  }
}

bool TweenStore::Run(std::uint32_t i, std::uint32_t generation, Callback which) {
  if (!slots_[i].HasCallback(which)) return StillLive(i, generation);
  std::function<void()> callback = std::move(slots_[i].CallbackFor(which));
  Invoke(callback);
  // Back in place unless the tween ended or the callback set a new one.
  Slot& s = slots_[i];
  if (s.generation == generation && s.alive && !s.HasCallback(which)) s.CallbackFor(which) = std::move(callback);
  return StillLive(i, generation);
}

void TweenStore::Retire(std::uint32_t i) {
  retired_.push_back(i);
  if (depth_ == 0) Recycle();
}

void TweenStore::Recycle() {
  // One at a time: what a cleared slot held (a captured object) may end
  // tweens of its own as it goes.
  while (!retired_.empty()) {
    const std::uint32_t i = retired_.back();
    retired_.pop_back();
    Slot old = std::move(slots_[i]);
    slots_[i] = Slot{};
    slots_[i].generation = old.generation == 0xffffffffu ? 1 : old.generation;
    free_.push_back(i);
  }
}

void TweenStore::Finish(std::uint32_t i, bool notify) {
  Slot& s = slots_[i];
  if (!s.alive) return;
  std::function<void()> on_kill;
  if (notify && s.HasCallback(Callback::Kill)) on_kill = std::move(s.CallbackFor(Callback::Kill));
  s.alive = false;
  ++s.generation;  // every handle reads as dead from here on
  --active_;
  Scope scope(*this);  // the slot stays as it is until the callback returns
  Retire(i);
  if (on_kill) Invoke(on_kill);
}

void TweenStore::ApplyAt(Slot& s, float fraction) {
  // Loop k (0-based) of a yoyo runs backwards when k is odd.
  const bool backwards = s.loop_type == LoopType::Yoyo && (s.completed_loops % 2) != 0;
  s.value->Apply(Easing::Evaluate(s.ease, backwards ? 1.0f - fraction : fraction));
}

void TweenStore::Complete(std::uint32_t i) {
  Scope scope(*this);
  const std::uint32_t generation = slots_[i].generation;
  if (!StillLive(i, generation)) return Finish(i, false);
  if (!slots_[i].started) {
    slots_[i].started = true;
    slots_[i].delay_left = 0;
    slots_[i].value->Begin();
    if (!StillLive(i, generation)) return;
  }
  Slot& s = slots_[i];
  // A zero duration ignores loops: the end value of the first.
  if (s.loops > 0 && s.duration > 0) s.completed_loops = s.loops - 1;
  s.elapsed = s.duration > 0 ? s.duration : 0;
  ApplyAt(s, 1.0f);
  if (!StillLive(i, generation)) return;
  if (!Run(i, generation, Callback::Update)) return;
  if (!Run(i, generation, Callback::StepComplete)) return;
  slots_[i].completed_loops += 1;
  if (!Run(i, generation, Callback::Complete)) return;
  Finish(i, true);
}

void TweenStore::Kill(std::uint32_t i, bool complete) {
  if (complete) return Complete(i);
  Slot& s = slots_[i];
  // A destroyed target's tween ends without reaching into anything.
  Finish(i, !s.has_target || static_cast<bool>(s.target));
}

int TweenStore::KillWhere(const Object* target, bool all, bool complete) {
  const std::int64_t id = target ? target->GetInstanceID() : 0;
  if (!all && !target) return 0;
  Scope scope(*this);
  int reached = 0;
  // Taken first: tweens made by the callbacks of this call are left alone.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> hits;
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    const Slot& s = slots_[i];
    if (s.alive && (all || (s.has_target && s.target_id == id))) hits.emplace_back(i, s.generation);
  }
  for (auto [i, generation] : hits) {
    if (!Find(i, generation)) continue;  // an earlier callback ended it
    Kill(i, complete);
    ++reached;
  }
  return reached;
}

int TweenStore::SetPlayingWhere(const Object* target, bool playing) {
  if (!target) return 0;
  const std::int64_t id = target->GetInstanceID();
  int reached = 0;
  for (Slot& s : slots_) {
    if (s.alive && s.has_target && s.target_id == id) {
      s.playing = playing;
      ++reached;
    }
  }
  return reached;
}

void TweenStore::Update() {
  Scope scope(*this);
  ++pass_;
  if (pass_ == 0) pass_ = 1;
  in_pass_ = true;
  const float dt = Time::deltaTime();
  const float unscaled_dt = Time::unscaledDeltaTime();
  const auto count = static_cast<std::uint32_t>(slots_.size());
  for (std::uint32_t i = 0; i < count; ++i) {
    const Slot& s = slots_[i];
    if (!s.alive || !s.playing || s.made_in_pass == pass_) continue;
    try {
      Advance(i, s.unscaled ? unscaled_dt : dt);
    } catch (const std::exception& e) {
      // A getter or setter that throws ends its own tween only.
      Logger::Error(std::string("tween stopped: ") + e.what());
      Finish(i, false);
    } catch (...) {
      Logger::Error("tween stopped: unknown exception");
      Finish(i, false);
    }
  }
  in_pass_ = false;
}

void TweenStore::Advance(std::uint32_t i, float dt) {
  const std::uint32_t generation = slots_[i].generation;
  if (!StillLive(i, generation)) return Finish(i, false);
  Slot* s = &slots_[i];
  if (s->delay_left > 0) {
    s->delay_left -= dt;
    if (s->delay_left > 0) return;
    dt = -s->delay_left;
    s->delay_left = 0;
  }
  if (!s->started) {
    s->started = true;
    s->value->Begin();
    if (!StillLive(i, generation)) return;
    s = &slots_[i];
  }
  if (s->duration <= 0) return Complete(i);

  s->elapsed += dt;
  while (s->elapsed >= s->duration) {
    const bool last = s->loops > 0 && s->completed_loops + 1 >= s->loops;
    if (last) return Complete(i);
    // A loop ends inside this frame: its end value, then the step callback.
    ApplyAt(*s, 1.0f);
    if (!StillLive(i, generation)) return;
    if (!Run(i, generation, Callback::StepComplete)) return;
    s = &slots_[i];
    s->elapsed -= s->duration;
    s->completed_loops += 1;
    if (!s->playing) break;  // paused by the callback: stay at the loop's start
  }
  ApplyAt(*s, s->elapsed / s->duration);
  if (!StillLive(i, generation)) return;
  Run(i, generation, Callback::Update);
}

}  // namespace vexora::detail
