/*
 * Serves the engine's clock values to callers and lets them change a few settings. The Time
 * methods go through With, which fetches the engine state and hands it to a small lambda; no value
 * is stored here. During a fixed step, deltaTime, time and timeAsDouble switch to the fixed clock,
 * while the other clock readers keep to one source in either case.
 */
#include "vexora/core/Time.h"

#include <algorithm>
#include <type_traits>

#include "core/detail/EngineState.h"

namespace vexora {

using detail::EngineState;

namespace {
// Without an engine, readers get 0 and setters do nothing, after one error
// line naming the call.
template <class R, class F>
R With(const char* entry, F&& f) {
  EngineState* s = EngineState::ForEntry(entry);
  // A void call has no result to fall back on, so it is split off from the branch that returns
  // R{}, which is 0 or false.
  if constexpr (std::is_void_v<R>) {
    if (s) f(*s);
  } else {
    return s ? f(*s) : R{};
  }
}
}  // namespace

float Time::deltaTime() {
  return With<float>("Time.deltaTime", [](EngineState& s) -> float {
    return static_cast<float>(s.in_fixed_step ? s.fixed_delta : s.delta);
  });
}
float Time::unscaledDeltaTime() {
  return With<float>("Time.unscaledDeltaTime",
                     [](EngineState& s) -> float { return static_cast<float>(s.unscaled_delta); });
}
// Narrowed from the double, so both agree; near 131072 seconds neighbouring floats are 1/64 second
// apart, where the double still resolves far finer steps.
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() {
  return With<double>("Time.timeAsDouble",
                      [](EngineState& s) -> double { return s.in_fixed_step ? s.fixed_time : s.time; });
}
float Time::unscaledTime() {
  return With<float>("Time.unscaledTime", [](EngineState& s) -> float { return static_cast<float>(s.unscaled_time); });
}
double Time::unscaledTimeAsDouble() {
  return With<double>("Time.unscaledTimeAsDouble", [](EngineState& s) -> double { return s.unscaled_time; });
}
float Time::realtimeSinceStartup() {
  return With<float>("Time.realtimeSinceStartup",
                     [](EngineState& s) -> float { return static_cast<float>(s.RealTime()); });
}
double Time::realtimeSinceStartupAsDouble() {
  return With<double>("Time.realtimeSinceStartupAsDouble", [](EngineState& s) -> double { return s.RealTime(); });
}
float Time::timeSinceLevelLoad() {
  return With<float>("Time.timeSinceLevelLoad",
                     [](EngineState& s) -> float { return static_cast<float>(s.time - s.level_load_time); });
}
float Time::fixedDeltaTime() {
  return With<float>("Time.fixedDeltaTime", [](EngineState& s) -> float { return static_cast<float>(s.fixed_delta); });
}
void Time::SetFixedDeltaTime(float seconds) {
  // The lower bound keeps the step above zero: 0 or -1 is stored as 0.0001.
  With<void>("Time.SetFixedDeltaTime", [&](EngineState& s) -> void { s.fixed_delta = std::max(0.0001f, seconds); });
}
float Time::fixedTime() {
  return With<float>("Time.fixedTime", [](EngineState& s) -> float { return static_cast<float>(s.fixed_time); });
}
float Time::maximumDeltaTime() {
  return With<float>("Time.maximumDeltaTime",
                     [](EngineState& s) -> float { return static_cast<float>(s.maximum_delta); });
}
void Time::SetMaximumDeltaTime(float seconds) {
  With<void>("Time.SetMaximumDeltaTime", [&](EngineState& s) -> void { s.maximum_delta = std::max(0.0001f, seconds); });
}
float Time::timeScale() {
  return With<float>("Time.timeScale", [](EngineState& s) -> float { return static_cast<float>(s.time_scale); });
}
void Time::SetTimeScale(float scale) {
  // Zero is a valid scale; a negative one is stored as 0.
  With<void>("Time.SetTimeScale", [&](EngineState& s) -> void { s.time_scale = std::max(0.0f, scale); });
}
std::int64_t Time::frameCount() {
  return With<std::int64_t>("Time.frameCount", [](EngineState& s) -> std::int64_t { return s.frame_count; });
}
bool Time::inFixedTimeStep() {
  return With<bool>("Time.inFixedTimeStep", [](EngineState& s) -> bool { return s.in_fixed_step; });
}

namespace detail {
// These read State() directly, without the zero fallback of With, and RoutineScaledTime gives the
// frame time even in a fixed step.
std::int64_t RoutineFrame() { return State().frame_count; }
double RoutineScaledTime() { return State().time; }
double RoutineRealTime() { return State().RealTime(); }
}  // namespace detail

}  // namespace vexora
