/*
 * Keeps two process-wide tables: script modules by name, with their version and declare function,
 * and script class names by C++ type. Both are function-local statics, built on first use, so code
 * that registers during static initialization finds them ready.
 */
#include "vexora/core/BindingRegistry.h"

#include <map>
#include <unordered_map>

#include "vexora/core/GameObject.h"
#include "vexora/core/Transform.h"

namespace vexora {
namespace {

// The transparent comparator lets find take a string_view without building a string.
std::map<std::string, BindingRegistry::Entry, std::less<>>& Modules() {
  static std::map<std::string, BindingRegistry::Entry, std::less<>> modules;
  return modules;
}

// The engine's own classes are bound by the script host itself, under
// these names.
std::unordered_map<std::type_index, std::string>& ClassNames() {
  static std::unordered_map<std::type_index, std::string> names{
      {typeid(GameObject), "GameObject"}, {typeid(Transform), "Transform"}, {typeid(Component), "Component"}};
  return names;
}

}  // namespace

void BindingRegistry::Register(std::string name, std::uint32_t version, Declare declare) {
  // A second registration under the same name replaces the first in place.
  Modules()[std::move(name)] = Entry{version, std::move(declare)};
}

bool BindingRegistry::Unregister(std::string_view name) {
  auto& modules = Modules();
  auto it = modules.find(name);
  if (it == modules.end()) return false;
  modules.erase(it);
  return true;
}

// The pointer stays good until that name is unregistered, since map nodes don't move when others
// come or go.
const BindingRegistry::Entry* BindingRegistry::Find(std::string_view name) {
  auto& modules = Modules();
  auto it = modules.find(name);
  return it == modules.end() ? nullptr : &it->second;
}

// The names come out sorted, as the map is ordered.
std::vector<std::string> BindingRegistry::Names() {
  std::vector<std::string> names;
  for (const auto& [name, entry] : Modules()) names.push_back(name);
  return names;
}

void BindingRegistry::SetClassName(std::type_index type, std::string name) { ClassNames()[type] = std::move(name); }

const std::string& BindingRegistry::ClassName(std::type_index type) {
  // The result is a reference, so an unknown type needs an empty string that outlives the call.
  static const std::string none;
  auto& names = ClassNames();
  auto it = names.find(type);
  return it == names.end() ? none : it->second;
}

}  // namespace vexora
