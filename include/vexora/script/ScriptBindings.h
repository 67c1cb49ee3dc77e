#pragma once
// The registry of binding modules: how native classes become visible to the
// scripts. A module has a name, a version and one declaration function that
// declares its classes and members on a ScriptModuleBuilder; the function is
// run both to install the module into a host's state and to describe it for
// metadata images, so the two cannot drift apart.
//
// Built in (each in its own file under src/script/bindings/):
//   "script"  vexora.component, vexora.Ref and the routine waits
//   "log"     Log
//   "core"    GameObject, Transform, Component, Time
//
// Feature modules declare theirs next to their code through the typed
// builder in core (BindingRegistry, BindingModule), without linking Lua;
// this registry lists, describes and opens those too: "net" (TcpNet,
// UDPNet; RegisterNetBindings() in vexora/net/NetBindings.h), "codec"
// (Des, Base64, Md5, Hex, ...; vexora/codec/CodecBindings.h) and "utils"
// (the formatting helpers; vexora/utils/UtilsBindings.h).
// Modules written against Lua itself register here:
//   ScriptBindings::Register("shop", 1, [](ScriptModuleBuilder& b) {
//     b.Class("Shop").Function("Buy", &Buy);
//   });
// ScriptStack and ScriptCallback carry objects and handlers across.
//
// A host opens every registered module that its state does not have yet
// just before each assembly runs. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vexora/script/ScriptModuleBuilder.h"
#include "vexora/script/ScriptModuleInterface.h"

namespace vexora {

class ScriptBindings {
 public:
  using Declare = std::function<void(ScriptModuleBuilder&)>;

  // Registers or replaces module `name`.
  static void Register(std::string name, std::uint32_t version, Declare declare);
  static bool Unregister(std::string_view name);
  static bool Has(std::string_view name);
  // Every registered module, sorted by name.
  static std::vector<std::string> Names();

  // The interface of module `name`, normalised; absent when unregistered.
  static std::optional<ScriptModuleInterface> Describe(std::string_view name);

  // Installs module `name` into `state`; false when unregistered. Hosts call
  // this; a declaration that fails raises a script error in `state`.
  static bool Open(std::string_view name, lua_State* state);
};

}  // namespace vexora
