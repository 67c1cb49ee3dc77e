#pragma once
// The script host on Lua 5.4: one Lua state per host, into which the
// hot-update assembly (a Lua chunk) is loaded.
//
// Loading an assembly:
//   1. the signature is checked (ScriptSigning::VerifyAssembly) with the
//      configured public key; unsigned, badly signed or, when no key is
//      configured, every chunk is refused;
//   2. one leading UTF-8 byte-order mark is dropped (editors write one; the
//      signature covers the bytes as given);
//   3. a precompiled chunk is refused: only source text is loaded (mode
//      "t"), since bytecode is not verified by Lua and can break the VM;
//   4. the binding modules are opened, then the chunk runs once. An error
//      while it runs fails the load, and the component types it had
//      declared so far are removed again.
// Every refusal is logged at error level and returned as the error text.
//
// What the scripts get: the standard libraries base, coroutine, table,
// string, math and utf8, and of os only clock, date, difftime and time.
// Files and processes are reached through bindings, not directly: dofile
// and loadfile are absent, load reads source text only, print writes one
// info line to the engine log. Then the binding modules (ScriptBindings.h).
//
// Script component types (see ScriptBehaviour.h):
//   local GameRoot = vexora.component("GameRoot", {
//     fields = { speed = 1.0, title = "", count = 0, target = vexora.Ref("Transform") },
//     messages = { "OnLogin" },          -- reachable by GameObject::SendMessage
//   })
//   function GameRoot:Awake() Log.Debug(self.title) end
//   function GameRoot:Update() self.transform.position = {x = 1, y = 0, z = 0} end
// Field defaults give each field its kind: boolean, integer, number, text,
// table, or a reference (vexora.Ref("GameObject" | "Transform" |
// "Component" | a component type name), absent by default). Templates fill
// fields before Awake. Each instance is a table with the type's functions
// and self.gameObject, self.transform, self.name, self.enabled, and
// self:StartCoroutine(f, ...) / StopCoroutine(id) / StopAllCoroutines() /
// GetComponent(name). A routine yields nothing (next frame),
// vexora.WaitForSeconds(s), vexora.WaitForSecondsRealtime(s),
// vexora.WaitUntil(f) or vexora.WaitWhile(f).
// A name that a native component type has is refused, and so are the
// engine's own names (GameObject, Transform, Component, Behaviour, Object,
// ScriptBehaviour), which references use as kinds.
//
// The host unregisters the component types its scripts declared when it is
// destroyed. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "vexora/script/ScriptHost.h"

struct lua_State;

namespace vexora {

struct LuaScriptHostOptions {
  // The Ed25519 public key assemblies must be signed with. When absent,
  // "ScriptSigningPublicKey" of the current engine's build settings is read
  // at each load.
  std::optional<std::vector<std::uint8_t>> signingPublicKey;
};

class LuaScriptHost final : public ScriptHost {
 public:
  explicit LuaScriptHost(LuaScriptHostOptions options = {});
  ~LuaScriptHost() override;
  LuaScriptHost(const LuaScriptHost&) = delete;
  LuaScriptHost& operator=(const LuaScriptHost&) = delete;

  AssemblyLoad LoadAssembly(std::span<const std::uint8_t> bytes,
                            std::optional<std::span<const std::uint8_t>> signature,
                            std::string_view name) override;
  LoadImageErrorCode LoadMetadataForAOTAssembly(std::span<const std::uint8_t> bytes,
                                                HomologousImageMode mode) override;
  bool HasMetadata(std::string_view name) const override;

  // The host's state, for bindings and tests; valid while the host lives.
  lua_State* state() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vexora
