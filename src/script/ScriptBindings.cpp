/*
 * Maps module names to the functions that declare their Lua bindings. Modules come from a map kept
 * here, which starts with the built-in ones, or from the core BindingRegistry, whose entries are
 * replayed into the Lua builder. Lookup joins the two and gives the map here precedence. Describe
 * runs a declaration without a Lua state to record its interface, while Open runs the same
 * declaration against a state to install it.
 */
#include "vexora/script/ScriptBindings.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "script/detail/BuiltinBindings.h"
#include "vexora/core/BindingModule.h"
#include "vexora/core/BindingRegistry.h"

namespace vexora {
namespace {

struct Module {
  std::uint32_t version = 1;
  ScriptBindings::Declare declare;
};

// Built on first use, so a Register call made during static initialisation finds a ready map. The
// built-ins are ordinary entries that Register can replace and Unregister can remove.
std::map<std::string, Module, std::less<>>& Modules() {
  static std::map<std::string, Module, std::less<>> modules = [] {
    std::map<std::string, Module, std::less<>> builtins;
    builtins["script"] = {1, &detail::DeclareScriptBindings};
    builtins["log"] = {1, &detail::DeclareLogBindings};
    builtins["core"] = {1, &detail::DeclareCoreBindings};
    return builtins;
  }();
  return modules;
}

// A module declared next to its code through BindingModule, as the
// Lua builder sees it.
void DeclareFromRegistry(const BindingRegistry::Declare& declare, ScriptModuleBuilder& builder) {
  BindingModule module;
  if (declare) declare(module);
  using Kind = BindingKind;
  for (const BoundClass& c : module.classes()) {
    auto klass = builder.Class(c.name);
    for (const BoundMember& m : c.members) {
      switch (m.kind) {
        case Kind::Function: klass.Function(m.name, m.call); break;
        case Kind::Property: klass.Property(m.name, m.call, m.set); break;
        case Kind::Method: klass.Method(m.name, m.call); break;
        case Kind::Field: klass.Field(m.name, m.call, m.set); break;
      }
    }
  }
}

// The module `name` from either registry (the script module's own first).
std::optional<Module> Lookup(std::string_view name) {
  auto& modules = Modules();
  if (auto it = modules.find(name); it != modules.end()) return it->second;
  if (const BindingRegistry::Entry* entry = BindingRegistry::Find(name)) {
    BindingRegistry::Declare declare = entry->declare;  // copied: a declaration may register modules
    return Module{entry->version, [declare](ScriptModuleBuilder& b) { DeclareFromRegistry(declare, b); }};
  }
  return std::nullopt;
}

}  // namespace

// The last registration of a name wins, and it hides a BindingRegistry entry of the same name.
void ScriptBindings::Register(std::string name, std::uint32_t version, Declare declare) {
  Modules()[std::move(name)] = Module{version, std::move(declare)};
}

bool ScriptBindings::Unregister(std::string_view name) {
  auto& modules = Modules();
  auto it = modules.find(name);
  // Removes one layer per call: for a name held in both registries, the first call uncovers the
  // BindingRegistry entry and a second call removes that.
  if (it == modules.end()) return BindingRegistry::Unregister(name);
  modules.erase(it);
  return true;
}

bool ScriptBindings::Has(std::string_view name) {
  return Modules().contains(name) || BindingRegistry::Find(name) != nullptr;
}

std::vector<std::string> ScriptBindings::Names() {
  std::vector<std::string> names = BindingRegistry::Names();
  for (const auto& [name, module] : Modules()) names.push_back(name);
  // std::unique drops only adjacent duplicates, so a name from both registries must be sorted
  // together first.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::optional<ScriptModuleInterface> ScriptBindings::Describe(std::string_view name) {
  std::optional<Module> module = Lookup(name);
  if (!module) return std::nullopt;
  ScriptModuleInterface description;
  description.name = std::string(name);
  description.version = module->version;
  // The builder writes into description, which therefore has to outlive it.
  ScriptModuleBuilder builder(description);
  if (module->declare) module->declare(builder);
  description.Normalise();
  return description;
}

bool ScriptBindings::Open(std::string_view name, lua_State* state) {
  // Copied: a declaration may register further modules.
  std::optional<Module> module = Lookup(name);
  if (!module) return false;
  ScriptModuleInterface description;
  description.name = std::string(name);
  description.version = module->version;
  ScriptModuleBuilder builder(description, state);
  if (module->declare) module->declare(builder);
  return true;
}

}  // namespace vexora
