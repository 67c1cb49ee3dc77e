#include "vexora/core/Object.h"

#include <atomic>

#include "core/detail/EngineState.h"

namespace vexora {
namespace {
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
    engine->state().Destroy(object);
  } else {
    object->MarkDestroyed();
  }
}

void Object::DestroyImmediate(Object* object) {
  if (!object || object->IsMarkedDestroyed()) return;
  if (Engine* engine = Engine::TryCurrent()) {
    engine->state().DestroyNow(object);
  } else {
    object->MarkDestroyed();
  }
}

}  // namespace vexora
