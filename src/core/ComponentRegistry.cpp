/*
 * Maps type names to component descriptions, from which components are created and named. The
 * table is a function-local static without a lock.
 */
#include "vexora/core/ComponentRegistry.h"

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "vexora/core/Component.h"

namespace vexora {
namespace {

struct Registry {
  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> by_name;
};

Registry& Types() {
  static Registry registry;
  return registry;
}

}  // namespace

ComponentType& ComponentRegistry::Register(ComponentType type) {
  // The key is copied here, before type is moved from below.
  auto& slot = Types().by_name[type.name];
  if (slot)
    *slot = std::move(type);  // keep the entry's address for earlier holders
  else
    slot = std::make_unique<ComponentType>(std::move(type));
  return *slot;
}

bool ComponentRegistry::Unregister(std::string_view name) {
  auto& m = Types().by_name;
  auto it = m.find(name);
  if (it == m.end()) return false;
  // This frees the entry, so pointers from Find and references from Register dangle afterwards.
  m.erase(it);
  return true;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
  auto& m = Types().by_name;
  auto it = m.find(name);
  return it == m.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) {
  // A linear scan; if several names share one C++ type, the first in name order wins.
  for (auto& [name, t] : Types().by_name)
    if (t->type == type) return t.get();
  return nullptr;
}

std::string ComponentRegistry::NameOf(const Component& component) {
  const ComponentType* t = Find(std::type_index(typeid(component)));
  if (!t) return {};
  // A type may name its instances one by one; an empty answer falls back to the registered name.
  if (t->instance_name) {
    std::string n = t->instance_name(component);
    if (!n.empty()) return n;
  }
  return t->name;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
  const ComponentType* t = Find(name);
  if (!t || !t->create) return nullptr;
  return t->create();
}

}  // namespace vexora
