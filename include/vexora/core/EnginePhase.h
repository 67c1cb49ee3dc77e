#pragma once
// The engine-owned points of a frame where systems (input, the event system,
// tweens, the render pass, the task scheduler) run. Engine.h lists where
// each one falls in Engine::Tick.

namespace vexora {

enum class EnginePhase {
  Input,            // after the clock is read, before frameStarted and the fixed steps
  PreUpdate,        // after Start, before Update
  AfterRoutines,    // after the routines, before LateUpdate
  AfterLateUpdate,  // after LateUpdate, before the end of frame
  EndOfFrame,       // after deferred destroys and a pending scene load, before a quit
  AfterFixedUpdate, // within each fixed step, after its FixedUpdate pass
};

inline constexpr int kEnginePhaseCount = 6;

const char* ToString(EnginePhase phase);

}  // namespace vexora
