#include "vexora/core/Engine.h"

#include <cassert>

#include "core/detail/EngineState.h"
#include "core/detail/SystemRegistry.h"

namespace vexora {

Engine::Engine(EngineOptions options) : state_(std::make_unique<detail::EngineState>(std::move(options))) {
  assert(!detail::EngineState::current && "only one Engine at a time");
  detail::EngineState::current = state_.get();
  engine_ = this;
}

Engine::~Engine() {
  state_->DestroyAll();
  detail::EngineState::current = nullptr;
  engine_ = nullptr;
}

Engine* Engine::engine_ = nullptr;

Engine& Engine::Current() {
  assert(engine_ && "no Engine exists");
  return *engine_;
}

Engine* Engine::TryCurrent() { return engine_; }

void Engine::Tick() { state_->Tick(); }

void Engine::Run(int frames) {
  for (int i = 0; i < frames && !state_->quit_requested; ++i) Tick();
}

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
std::shared_ptr<Clock> Engine::sharedClock() const { return state_->clock; }
std::shared_ptr<WallClock> Engine::sharedWallClock() const { return state_->wall_clock; }
const EngineOptions& Engine::options() const { return state_->options; }
Event<>& Engine::frameStarted() { return state_->frame_started; }

SystemHandle Engine::AddSystem(EnginePhase phase, int order, std::string name, std::function<void()> run) {
  auto id = state_->systems->Add(phase, order, std::move(name), std::move(run));
  return SystemHandle(state_->systems, id);
}

}  // namespace vexora
