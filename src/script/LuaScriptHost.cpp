/*
 * Loads signed Lua source as script assemblies and accepts metadata images that match the running
 * bindings. LoadAssembly finds the key, verifies the signature, and only then compiles and runs
 * the chunk in the host's one Lua runtime, collecting the types it declares.
 * LoadMetadataForAOTAssembly is separate: it reads an image, compares it with the live module and
 * records the name for HasMetadata.
 */
#include "vexora/script/LuaScriptHost.h"

#include <set>
#include <string>
#include <utility>

#include "script/detail/LuaRuntime.h"
#include "vexora/core/Application.h"
#include "vexora/core/BuildSettings.h"
#include "vexora/core/Engine.h"
#include "vexora/core/Logger.h"
#include "vexora/script/MetadataImage.h"
#include "vexora/script/ScriptBindings.h"
#include "vexora/script/ScriptSigning.h"

namespace vexora {
namespace {

constexpr std::uint8_t kBom[] = {0xEF, 0xBB, 0xBF};

}  // namespace

struct LuaScriptHost::Impl {
  LuaScriptHostOptions options;
  std::shared_ptr<detail::LuaRuntime> runtime;
  std::set<std::string, std::less<>> metadata;

  // The public key, or the reason there is none.
  std::optional<std::vector<std::uint8_t>> SigningKey(std::string& why) const {
    // A key in the options wins over the build settings and needs no engine.
    if (options.signingPublicKey) return options.signingPublicKey;
    if (!Engine::TryCurrent()) {
      why = "no script signing key (no engine, so no build settings)";
      return std::nullopt;
    }
    try {
      return Application::buildSettings().ScriptSigningPublicKey();
    } catch (const std::exception& e) {
      why = std::string("no script signing key: ") + e.what();
      return std::nullopt;
    }
  }
};

LuaScriptHost::LuaScriptHost(LuaScriptHostOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
  impl_->runtime = detail::LuaRuntime::Create();
}

// The runtime is held by a shared pointer and may outlive the host, so its types are withdrawn
// here rather than left to its own end.
LuaScriptHost::~LuaScriptHost() { impl_->runtime->UnregisterAllTypes(); }

lua_State* LuaScriptHost::state() const { return impl_->runtime->state(); }

ScriptHost::AssemblyLoad LuaScriptHost::LoadAssembly(std::span<const std::uint8_t> bytes,
                                                     std::optional<std::span<const std::uint8_t>> signature,
                                                     std::string_view name) {
  const std::string assembly_name = name.empty() ? std::string("HotUpdate") : std::string(name);
  // Each refusal is both logged and returned in the error text, so callers need not log it again.
  auto refuse = [&](const std::string& why) {
    AssemblyLoad result;
    result.error = "script assembly '" + assembly_name + "' " + why;
    Logger::Error(result.error);
    return result;
  };

  // No byte reaches Lua before the signature has matched; a missing key refuses the load just as a
  // missing signature does.
  std::string why;
  auto key = impl_->SigningKey(why);
  if (!key) return refuse("refused: " + why);
  if (!signature) return refuse("refused: it is not signed");
  if (!ScriptSigning::VerifyAssembly(*key, bytes, *signature))
    return refuse("refused: its signature does not match (another key, or the bytes were altered)");

  // The signature covers the bytes as delivered, so the leading mark is cut only after the check.
  // luaL_loadbufferx does not skip it by itself, as luaL_loadfilex does.
  std::span<const std::uint8_t> code = bytes;
  if (code.size() >= sizeof kBom && std::equal(std::begin(kBom), std::end(kBom), code.begin()))
    code = code.subspan(sizeof kBom);
  // Tested after the cut, so a marked precompiled chunk is refused as well; the "t" mode below
  // makes Lua refuse binary chunks too.
  if (!code.empty() && code[0] == static_cast<std::uint8_t>(LUA_SIGNATURE[0]))
    return refuse("refused: it is precompiled; only source text is loaded");

  detail::LuaRuntime& runtime = *impl_->runtime;
  if (auto error = runtime.OpenBindings()) return refuse("not loaded: " + *error);

  lua_State* L = runtime.state();
  detail::StackGuard guard(L);
  // The leading "=" makes Lua show the name as it stands in messages, without wrapping it as a
  // piece of source.
  const std::string chunk_name = "=" + assembly_name;
  if (luaL_loadbufferx(L, reinterpret_cast<const char*>(code.data()), code.size(), chunk_name.c_str(), "t") !=
      LUA_OK) {
    // lua_tostring gives null when the error value is neither a string nor a number.
    std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(no message)";
    return refuse("does not compile: " + message);
  }
  // Discards declarations left from before, so that the next take holds only the types of this
  // chunk.
  runtime.TakeDeclared();
  if (auto error = detail::LuaRuntime::PCall(L, 0, 0)) {
    // Half a chunk leaves half-made types: take them back.
    runtime.UnregisterTypes(runtime.TakeDeclared());
    return refuse("failed while running: " + *error);
  }
  AssemblyLoad result;
  result.assembly = std::make_shared<Assembly>(assembly_name, bytes.size(), runtime.TakeDeclared());
  return result;
}

// The mode is tested first because a caller can cast any number to the enum. The name is recorded
// only when every step gives OK; a repeated load changes nothing in the set, and a failed one does
// not remove an earlier success.
LoadImageErrorCode LuaScriptHost::LoadMetadataForAOTAssembly(std::span<const std::uint8_t> bytes,
                                                             HomologousImageMode mode) {
  if (mode != HomologousImageMode::Consistent && mode != HomologousImageMode::SuperSet)
    return LoadImageErrorCode::InvalidHomologousMode;
  ScriptModuleInterface image;
  if (LoadImageErrorCode code = MetadataImage::Read(bytes, image); code != LoadImageErrorCode::OK) return code;
  auto running = ScriptBindings::Describe(image.name);
  if (!running) return LoadImageErrorCode::AotAssemblyNotFound;
  LoadImageErrorCode code = MetadataImage::Check(image, *running, mode);
  if (code == LoadImageErrorCode::OK) impl_->metadata.insert(image.name);
  return code;
}

bool LuaScriptHost::HasMetadata(std::string_view name) const { return impl_->metadata.contains(name); }

}  // namespace vexora
