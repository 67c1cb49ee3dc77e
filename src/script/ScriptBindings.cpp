#include "vexora/script/ScriptBindings.h"

#include <map>
#include <utility>

#include "script/detail/BuiltinBindings.h"

namespace vexora {
namespace {

struct Module {
  std::uint32_t version = 1;
  ScriptBindings::Declare declare;
};

std::map<std::string, Module, std::less<>>& Modules() {
  static std::map<std::string, Module, std::less<>> modules = [] {
    std::map<std::string, Module, std::less<>> builtins;
    builtins["script"] = {1, &detail::DeclareScriptBindings};
    builtins["log"] = {1, &detail::DeclareLogBindings};
    builtins["core"] = {1, &detail::DeclareCoreBindings};
    builtins["codec"] = {1, &detail::DeclareCodecBindings};
    builtins["utils"] = {1, &detail::DeclareUtilsBindings};
    builtins["net"] = {1, &detail::DeclareNetBindings};
    return builtins;
  }();
  return modules;
}

}  // namespace

void ScriptBindings::Register(std::string name, std::uint32_t version, Declare declare) {
  Modules()[std::move(name)] = Module{version, std::move(declare)};
}

bool ScriptBindings::Unregister(std::string_view name) {
  auto& modules = Modules();
  auto it = modules.find(name);
  if (it == modules.end()) return false;
  modules.erase(it);
  return true;
}

bool ScriptBindings::Has(std::string_view name) { return Modules().contains(name); }

std::vector<std::string> ScriptBindings::Names() {
  std::vector<std::string> names;
  for (const auto& [name, module] : Modules()) names.push_back(name);
  return names;
}

std::optional<ScriptModuleInterface> ScriptBindings::Describe(std::string_view name) {
  auto& modules = Modules();
  auto it = modules.find(name);
  if (it == modules.end()) return std::nullopt;
  ScriptModuleInterface description;
  description.name = it->first;
  description.version = it->second.version;
  ScriptModuleBuilder builder(description);
  if (it->second.declare) it->second.declare(builder);
  description.Normalise();
  return description;
}

bool ScriptBindings::Open(std::string_view name, lua_State* state) {
  auto& modules = Modules();
  auto it = modules.find(name);
  if (it == modules.end()) return false;
  ScriptModuleInterface description;
  description.name = it->first;
  description.version = it->second.version;
  // Copied: a declaration may register further modules.
  Declare declare = it->second.declare;
  ScriptModuleBuilder builder(description, state);
  if (declare) declare(builder);
  return true;
}

}  // namespace vexora
