#pragma once
// Frame time of the current engine, read from its injected clock.
// Values are sampled once at the start of each frame, except
// realtimeSinceStartup, which reads the clock on each call. Inside
// FixedUpdate, deltaTime is the fixed step and time is the fixed time.

#include <cstdint>

namespace vexora {

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();                 // scaled seconds since start
  static double timeAsDouble();
  static float unscaledTime();
  static double unscaledTimeAsDouble();
  static float realtimeSinceStartup(); // unscaled, live
  static double realtimeSinceStartupAsDouble();
  static float timeSinceLevelLoad();   // scaled seconds since the last scene load
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float fixedTime();
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);
  static float timeScale();
  static void SetTimeScale(float scale);  // negative values are clamped to 0
  // Frames begun so far: 1 during the first Tick, 0 before it.
  static std::int64_t frameCount();
  static bool inFixedTimeStep();
};

}  // namespace vexora
