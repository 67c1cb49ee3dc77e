#pragma once
// The headless engine: owns every scene object and runs the frame loop.
// One Engine is current at a time (the static facades Time, SceneManager,
// Application and GameObject::Create use it); tests make one per test.
//
// One Tick() is one frame, in this order (the [phases] are where systems
// added with AddSystem run):
//   1. time: the clock is read once; deltaTime, time, frameCount advance
//   2. [Input] (the input facade reads its source here)
//   3. frameStarted event (per-frame services such as web requests poll here)
//   4. fixed steps: FixedUpdate for every 0.02 s of scaled time owed (at most
//      maximumDeltaTime's worth per frame; the rest is dropped, not queued),
//      each followed by [AfterFixedUpdate] (the world frame animations)
//   5. Start of components enabled since the last frame
//   6. [PreUpdate] (the event system)
//   7. Update
//   8. routines (StartCoroutine) waiting for this frame
//   9. [AfterRoutines] (tweens)
//  10. LateUpdate
//  11. [AfterLateUpdate] (the clip animator at order -100, then the render
//      pass at 0: culling, visibility moments, drawing)
//  12. end of frame: deferred Destroy calls, then a pending scene load
//      (unloaded event of the old scene, then the new scene's objects wake,
//      then its loaded event), then [EndOfFrame] (the task scheduler), then
//      a requested quit (OnApplicationQuit).
// Within FixedUpdate, Update and LateUpdate, components run by their type's
// ExecutionOrder, then in the order they joined the pass. Every entry point
// runs on the thread that made the engine (checked, see Check.h).
// Components added during a pass join it from the next frame; a new
// component's first FixedUpdate comes after its Start, so not in the frame
// of its Start. Exceptions thrown from a moment, a routine or a system are
// logged at error level and the frame goes on.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "vexora/core/Clock.h"
#include "vexora/core/EnginePhase.h"
#include "vexora/core/Event.h"
#include "vexora/core/RuntimePlatform.h"
#include "vexora/core/SystemHandle.h"

namespace vexora {

namespace detail {
class EngineState;
}

struct EngineOptions {
  // The frame clock; a RealClock when absent.
  std::shared_ptr<Clock> clock;
  // Unix time; when absent, the frame clock if it is also a WallClock
  // (ManualClock), else the system clock.
  std::shared_ptr<WallClock> wall_clock;
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  // The packaged (read-only) and writable data folders.
  std::filesystem::path streaming_assets_path;
  std::filesystem::path persistent_data_path;
  // The build settings file; by default BuildSettings.json in the packaged folder.
  std::optional<std::filesystem::path> settings_file;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  // Destroys every object (OnDisable, OnDestroy) and stops being current.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();      // asserts that an engine exists
  static Engine* TryCurrent();

  void Tick();
  // Ticks until `frames` frames ran or a quit was requested; returns the
  // number of frames run. Paced by the target frame rate: each frame starts
  // 1/rate seconds after the one before on the engine's clock (a frame that
  // ran late is not made up for). On a ManualClock the pacing advances
  // virtual time instead of sleeping, so a test can run a minute of frames
  // at once; with no target rate, frames run back to back.
  int Run(int frames);
  // The same, until `done` returns true after a frame (or `max_frames`
  // frames ran, when given).
  int RunUntil(const std::function<bool()>& done, std::optional<int> max_frames = std::nullopt);
  bool quitRequested() const;

  // Frames per second that Run aims at; 0 or less: as fast as possible
  // (the default).
  int targetFrameRate() const;
  void SetTargetFrameRate(int frames_per_second);

  // The application gained or lost focus: OnApplicationFocus on every
  // active-and-enabled component.
  void SetFocus(bool focused);

  Clock& clock() const;
  WallClock& wallClock() const;
  std::shared_ptr<Clock> sharedClock() const;
  std::shared_ptr<WallClock> sharedWallClock() const;
  const EngineOptions& options() const;

  Event<>& frameStarted();

  // Runs `run` once per frame in `phase`: lower `order` first, equal orders
  // in the order added. A system added while its phase runs first runs at
  // the phase's next run; one removed (its handle reset or destroyed) is
  // not called again. A system that throws is logged with its name.
  [[nodiscard]] SystemHandle AddSystem(EnginePhase phase, int order, std::string name,
                                       std::function<void()> run);

  detail::EngineState& state() const { return *state_; }

 private:
  static Engine* engine_;
  std::unique_ptr<detail::EngineState> state_;
};

}  // namespace vexora
