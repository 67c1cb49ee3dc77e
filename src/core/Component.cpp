/*
 * Forwards transform and tag queries to the owning game object; a component without an owner
 * answers null or false.
 */
#include "vexora/core/Component.h"

#include "vexora/core/GameObject.h"

namespace vexora {

Component::~Component() = default;

Transform* Component::transform() const { return game_object_ ? game_object_->transform() : nullptr; }

bool Component::CompareTag(std::string_view tag) const { return game_object_ && game_object_->CompareTag(tag); }

}  // namespace vexora
