/*
 * Gives each object a unique id and a shared anchor whose pointer back to the object is cleared
 * when the object is marked destroyed or its destructor runs. Destroy and DestroyImmediate hand a
 * live object to the current engine's state, or mark it themselves when no engine exists. Both
 * ignore null and objects already marked, so a repeated call does nothing.
 */
#include "vexora/core/Object.h"

#include <atomic>

#include "core/detail/EngineState.h"
#include "core/detail/TypeName.h"
#include "vexora/core/Component.h"
#include "vexora/core/GameObject.h"

namespace vexora {
namespace {
// Incremented before use, so the first id is 1, and atomically, so objects built on different
// threads get distinct ids.
std::atomic<std::int64_t> g_last_id{0};
}

Object::Object() : Object(std::string()) {}

Object::Object(std::string name)
    : anchor_(std::make_shared<detail::ObjectAnchor>(detail::ObjectAnchor{this})),
      name_(std::move(name)),
      id_(++g_last_id) {}

Object::~Object() { anchor_->object = nullptr; }

void Object::MarkDestroyed() { anchor_->object = nullptr; }

void Object::Destroy(Object* object) {
  if (!object || object->IsMarkedDestroyed()) return;
  if (Engine* engine = Engine::TryCurrent()) {
    engine->state().CheckThread();
    engine->state().Destroy(object);
  } else {
    // Only the anchor is cleared here; the object's memory is not released.
    object->MarkDestroyed();
  }
}

void Object::DestroyImmediate(Object* object) {
  if (!object || object->IsMarkedDestroyed()) return;
  if (Engine* engine = Engine::TryCurrent()) {
    engine->state().CheckThread();
    engine->state().DestroyNow(object);
  } else {
    object->MarkDestroyed();
  }
}

std::string ToString(const Object& object) {
  // A component goes by its object's name.
  const auto* component = dynamic_cast<const Component*>(&object);
  const std::string& name =
      component && component->gameObject() ? component->gameObject()->name() : object.name();
  return name + " (" + detail::TypeName(typeid(object)) + ")";
}

}  // namespace vexora
