#pragma once
// The components of one kind that an engine steps, in one dense array
// walked by one engine system, instead of one virtual moment per component
// through the engine's tick lists: thousands of clips and characters step
// each frame, and the walk prefetches the components ahead of it so their
// scattered cache lines load while earlier ones step.
//
// A component joins after its Start while active and enabled, and leaves
// when disabled or destroyed, like the engine's own lists. During a walk
// a component that leaves is only blanked (nothing later shifts, so none
// is skipped or repeated), and one that joins waits for the next walk.
// An exception from one step is logged and the others still run.
//
// T provides: int stepSlot_ (-1 when out); static float Now(), the time
// the walk steps at, read once per walk (the plain loops a walk replaces
// read it once too); static void Step(T&, float now); static void
// Prefetch(const T&, int stage) for the lines Step reads: stage 0 T's own
// (nothing loaded yet), stage 1 what T points at, stage 2 what those point
// at in turn.
// Main thread only.

#include <cstddef>
#include <exception>
#include <string>
#include <vector>

#include "vexora/core/Engine.h"
#include "vexora/core/EnginePhase.h"
#include "vexora/core/SystemHandle.h"

namespace vexora {
class Component;
}

namespace vexora::detail {

// "<moment> on '<object>': <what>", as the engine logs a failed moment.
void LogStepException(const Component& c, const char* moment, const char* what);

template <class T>
class StepTable {
 public:
  // `moment` names the step in the log, as "Class.Moment".
  StepTable(EnginePhase phase, int order, const char* name, const char* moment)
      : phase_(phase), order_(order), name_(name), moment_(moment) {}

  void Join(T& c) {
    if (c.stepSlot_ >= 0) return;
    Attach();
    c.stepSlot_ = static_cast<int>(items_.size());
    items_.push_back(&c);
  }

  void Leave(T& c) {
    const int slot = c.stepSlot_;
    if (slot < 0) return;
    c.stepSlot_ = -1;
    items_[static_cast<std::size_t>(slot)] = nullptr;
    holes_ = true;  // closed before the next walk: destroying many stays linear
  }

  std::size_t size() const { return items_.size(); }

 private:
  // Far enough ahead to hide a miss behind the steps between; each later
  // stage reads through what the one before loaded.
  static constexpr std::size_t kAhead[3] = {24, 16, 8};

  void Attach() {
    if (system_.active()) return;
    // The engine the table stepped for is gone: its components went with it.
    for (T* c : items_)
      if (c) c->stepSlot_ = -1;
    items_.clear();
    holes_ = false;
    if (Engine* engine = Engine::TryCurrent()) system_ = engine->AddSystem(phase_, order_, name_, [this] { Walk(); });
  }

  void Walk() {
    Compact();
    walking_ = true;
    const std::size_t count = items_.size();
    const float now = count ? T::Now() : 0;
    for (std::size_t i = 0; i < count; ++i) {
      for (int stage = 0; stage < 3; ++stage)
        if (i + kAhead[stage] < count)
          if (const T* ahead = items_[i + kAhead[stage]]) T::Prefetch(*ahead, stage);
      T* c = items_[i];
      if (!c) continue;
      try {
        T::Step(*c, now);
      } catch (const std::exception& e) {
        LogStepException(*c, moment_, e.what());
      } catch (...) {
        LogStepException(*c, moment_, "unknown exception");
      }
    }
    walking_ = false;
    Compact();
  }

  void Compact() {
    if (!holes_) return;
    std::size_t out = 0;
    for (T* c : items_) {
      if (!c) continue;
      c->stepSlot_ = static_cast<int>(out);
      items_[out++] = c;
    }
    items_.resize(out);
    holes_ = false;
  }

  EnginePhase phase_;
  int order_;
  const char* name_;
  const char* moment_;
  std::vector<T*> items_;
  bool walking_ = false;
  bool holes_ = false;
  SystemHandle system_;
};

}  // namespace vexora::detail
