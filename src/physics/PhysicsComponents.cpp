/*
 * Registers the box, sphere and capsule colliders with the component registry, giving each its
 * fields as pairs of getter and setter. The helper adds the center that all three share and hands
 * back the builder, on which the caller chains the fields of that one type. For a type the
 * registry already knows it returns nothing and the fields are skipped, so registering again adds
 * nothing.
 */
#include "vexora/physics/PhysicsComponents.h"

#include <optional>
#include <typeindex>

#include "vexora/core/ComponentFields.h"
#include "vexora/physics/BoxCollider.h"
#include "vexora/physics/CapsuleCollider.h"
#include "vexora/physics/SphereCollider.h"

namespace vexora {

namespace {

// A collider type with the fields every collider has; empty when the type
// is declared already.
template <class T>
std::optional<ComponentTypeBuilder<T>> Declare(const char* name) {
  // The lookup goes by C++ type, not by name, so a type registered under another name is skipped
  // too.
  if (ComponentRegistry::Find(std::type_index(typeid(T)))) return std::nullopt;
  ComponentTypeBuilder<T> b = ComponentRegistry::Register<T>(name);
  b.Property(
      "center", [](const T& c) { return c.center(); }, [](T& c, Vector3 v) { c.SetCenter(v); });
  return b;
}

}  // namespace

void RegisterPhysicsComponents() {
  if (auto b = Declare<BoxCollider>("BoxCollider"))
    b->Property(
        "size", [](const BoxCollider& c) { return c.size(); }, [](BoxCollider& c, Vector3 v) { c.SetSize(v); });
  if (auto b = Declare<SphereCollider>("SphereCollider"))
    b->Property(
        "radius", [](const SphereCollider& c) { return c.radius(); },
        [](SphereCollider& c, float v) { c.SetRadius(v); });
  if (auto b = Declare<CapsuleCollider>("CapsuleCollider"))
    b->Property(
         "radius", [](const CapsuleCollider& c) { return c.radius(); },
         [](CapsuleCollider& c, float v) { c.SetRadius(v); })
        .Property(
            "height", [](const CapsuleCollider& c) { return c.height(); },
            [](CapsuleCollider& c, float v) { c.SetHeight(v); })
        .Property(
            "direction", [](const CapsuleCollider& c) { return c.direction(); },
            [](CapsuleCollider& c, int v) { c.SetDirection(v); });
}

}  // namespace vexora
