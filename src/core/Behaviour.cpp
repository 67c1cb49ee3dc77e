/*
 * Forwards a behaviour's requests to the engine state, which does the work for frame moments,
 * enabling and coroutines. Coroutines are started and stopped with this behaviour as their owner.
 */
#include "vexora/core/Behaviour.h"

#include "core/detail/EngineState.h"
#include "vexora/core/Logger.h"

namespace vexora {

Behaviour::~Behaviour() = default;

// The base versions record that a class does not implement the moment, so
// the engine stops calling it.
void Behaviour::FixedUpdate() { detail::State().DropMoment(*this, kFixedUpdate); }
void Behaviour::Update() { detail::State().DropMoment(*this, kUpdate); }
void Behaviour::LateUpdate() { detail::State().DropMoment(*this, kLateUpdate); }

void Behaviour::SetEnabled(bool enabled) {
  if (Engine* engine = Engine::TryCurrent()) {
    engine->state().CheckThread();
    // With an engine the state makes the change, after the thread check; without one there is only
    // the flag to set.
    engine->state().SetEnabled(*this, enabled);
  } else {
    enabled_ = enabled;
  }
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
  GameObject* go = gameObject();
  if (!go || !go->activeInHierarchy()) {
    Logger::Error("Coroutine couldn't be started because the game object '" + (go ? go->name() : std::string()) +
                  "' is inactive!");
    // The empty handle tests false, so passing it to StopCoroutine does nothing.
    return {};
  }
  return Coroutine(detail::State().routines.Start(this, std::move(routine)));
}

void Behaviour::StopCoroutine(const Coroutine& routine) {
  if (routine) detail::State().routines.Stop(this, routine.id());
}

void Behaviour::StopAllCoroutines() { detail::State().routines.StopAll(this); }

}  // namespace vexora
