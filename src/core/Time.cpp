#include "vexora/core/Time.h"

#include <algorithm>

#include "core/detail/EngineState.h"

namespace vexora {

using detail::State;

float Time::deltaTime() {
  auto& s = State();
  return static_cast<float>(s.in_fixed_step ? s.fixed_delta : s.delta);
}
float Time::unscaledDeltaTime() { return static_cast<float>(State().unscaled_delta); }
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() {
  auto& s = State();
  return s.in_fixed_step ? s.fixed_time : s.time;
}
float Time::unscaledTime() { return static_cast<float>(State().unscaled_time); }
double Time::unscaledTimeAsDouble() { return State().unscaled_time; }
float Time::realtimeSinceStartup() { return static_cast<float>(State().RealTime()); }
double Time::realtimeSinceStartupAsDouble() { return State().RealTime(); }
float Time::timeSinceLevelLoad() {
  auto& s = State();
  return static_cast<float>(s.time - s.level_load_time);
}
float Time::fixedDeltaTime() { return static_cast<float>(State().fixed_delta); }
void Time::SetFixedDeltaTime(float seconds) { State().fixed_delta = std::max(0.0001f, seconds); }
float Time::fixedTime() { return static_cast<float>(State().fixed_time); }
float Time::maximumDeltaTime() { return static_cast<float>(State().maximum_delta); }
void Time::SetMaximumDeltaTime(float seconds) { State().maximum_delta = std::max(0.0001f, seconds); }
float Time::timeScale() { return static_cast<float>(State().time_scale); }
void Time::SetTimeScale(float scale) { State().time_scale = std::max(0.0f, scale); }
std::int64_t Time::frameCount() { return State().frame_count; }
bool Time::inFixedTimeStep() { return State().in_fixed_step; }

namespace detail {
std::int64_t RoutineFrame() { return State().frame_count; }
double RoutineScaledTime() { return State().time; }
double RoutineRealTime() { return State().RealTime(); }
}  // namespace detail

}  // namespace vexora
