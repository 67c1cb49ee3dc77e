/*
 * Owns the engine state, publishes it as the current one and runs its frames. Run and RunUntil
 * share one loop that calls Tick, paces frames by the clock and ends on a frame limit, a quit
 * request or the caller's condition.
 */
#include "vexora/core/Engine.h"


#include "core/detail/EngineState.h"
#include "core/detail/SystemRegistry.h"

namespace vexora {

namespace {
std::unique_ptr<detail::EngineState> NewState(EngineOptions options) {
  VEXORA_CHECK(!detail::EngineState::current, "only one Engine at a time");
  return std::make_unique<detail::EngineState>(std::move(options));
}
}  // namespace

Engine::Engine(EngineOptions options) : state_(NewState(std::move(options))) {
  // Checked before the state exists, so a second engine changes nothing.
  detail::EngineState::current = state_.get();
  engine_ = this;
}

Engine::~Engine() {
  // Objects go while current and engine_ are still set, so code that runs during their destruction
  // can reach the engine.
  state_->DestroyAll();
  detail::EngineState::current = nullptr;
  engine_ = nullptr;
}

Engine* Engine::engine_ = nullptr;

Engine& Engine::Current() {
  VEXORA_CHECK(engine_, "no Engine exists");
  return *engine_;
}

Engine* Engine::TryCurrent() { return engine_; }

void Engine::Tick() {
  state_->CheckThread();
  state_->Tick();
}

// The condition is never true here, so the frame limit or a quit request has to end the loop.
int Engine::Run(int frames) { return RunUntil([] { return false; }, frames); }

int Engine::RunUntil(const std::function<bool()>& done, std::optional<int> max_frames) {
  state_->CheckThread();
  Clock& clock = *state_->clock;
  auto* manual = dynamic_cast<ManualClock*>(&clock);
  double next = clock.Now();
  int ran = 0;
  while ((!max_frames || ran < *max_frames) && !state_->quit_requested) {
    const int rate = state_->target_frame_rate;
    // The first frame starts at once. At a rate of 50, each later one is due 0.02 seconds after
    // the one before.
    if (ran > 0 && rate > 0) {
      next += 1.0 / rate;
      const double now = clock.Now();
      if (next <= now) {
        next = now;  // behind: start at once, without a burst to catch up
      } else if (manual) {
        // Sleeping on a manual clock would block until another thread moved it, so the loop moves
        // it itself.
        manual->Set(next);
      } else {
        clock.SleepUntil(next, {});
      }
    }
    Tick();
    ++ran;
    // Tested after the frame, so a condition that already holds still lets one frame run.
    if (done()) break;
  }
  return ran;
}

int Engine::targetFrameRate() const { return state_->target_frame_rate; }
void Engine::SetTargetFrameRate(int frames_per_second) { state_->target_frame_rate = frames_per_second; }

bool Engine::quitRequested() const { return state_->quit_requested; }

void Engine::SetFocus(bool focused) {
  state_->focused = focused;
  state_->DeliverToLive(
      [](Behaviour& b, bool f) {
        detail::EngineState::Guard(b, "OnApplicationFocus", [&] { b.OnApplicationFocus(f); });
      },
      focused);
}

Clock& Engine::clock() const { return *state_->clock; }
WallClock& Engine::wallClock() const { return *state_->wall_clock; }
// Shares ownership, so the clock can outlive the engine, unlike the reference from clock().
std::shared_ptr<Clock> Engine::sharedClock() const { return state_->clock; }
std::shared_ptr<WallClock> Engine::sharedWallClock() const { return state_->wall_clock; }
const EngineOptions& Engine::options() const { return state_->options; }
Event<>& Engine::frameStarted() { return state_->frame_started; }

SystemHandle Engine::AddSystem(EnginePhase phase, int order, std::string name, std::function<void()> run) {
  state_->CheckThread();
  auto id = state_->systems->Add(phase, order, std::move(name), std::move(run));
  return SystemHandle(state_->systems, id);
}

}  // namespace vexora
