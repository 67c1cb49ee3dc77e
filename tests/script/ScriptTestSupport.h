#pragma once
// A script host with a fresh signing key, for tests that run Lua: Run signs
// the code and loads it as the hot-update assembly.

#include <lua.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vexora/script/LuaScriptHost.h"
#include "vexora/script/ScriptSigning.h"

namespace vexora::test {

inline std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

inline ScriptSigning::KeyPair NewKeys() {
  auto keys = ScriptSigning::GenerateKeyPair();
  EXPECT_TRUE(keys.has_value());
  return keys.value_or(ScriptSigning::KeyPair{});
}

inline LuaScriptHostOptions OptionsFor(const ScriptSigning::KeyPair& keys) {
  LuaScriptHostOptions options;
  options.signingPublicKey = keys.publicKey;
  return options;
}

class SignedScripts {
 public:
  SignedScripts() : keys_(NewKeys()), host_(OptionsFor(keys_)) {}

  std::vector<std::uint8_t> Sign(std::span<const std::uint8_t> bytes) const {
    return ScriptSigning::SignAssembly(keys_.privateKey, bytes).value_or(std::vector<std::uint8_t>{});
  }

  // Signs and loads `code`; a failed load fails the test unless expected.
  ScriptHost::AssemblyLoad Run(std::string_view code, std::string_view name = "HotUpdate") {
    std::vector<std::uint8_t> bytes = Bytes(code);
    std::vector<std::uint8_t> signature = Sign(bytes);
    return host_.LoadAssembly(bytes, std::span<const std::uint8_t>(signature), name);
  }
  void MustRun(std::string_view code) {
    auto result = Run(code);
    ASSERT_TRUE(result) << result.error;
  }

  // The value of a Lua expression, as tostring gives it.
  std::string Eval(const std::string& expression) {
    MustRun("result = tostring(" + expression + ")");
    return Global("result");
  }

  // The global `name` as raw bytes (texts) or tostring (anything else);
  // "<nil>" when absent.
  std::string Global(const char* name) const {
    lua_State* L = host_.state();
    lua_getglobal(L, name);
    std::string out = "<nil>";
    if (lua_type(L, -1) == LUA_TSTRING) {
      std::size_t size = 0;
      const char* s = lua_tolstring(L, -1, &size);
      out.assign(s, size);
    } else if (!lua_isnil(L, -1)) {
      out = luaL_tolstring(L, -1, nullptr);
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return out;
  }

  const ScriptSigning::KeyPair& keys() const { return keys_; }
  LuaScriptHost& host() { return host_; }

 private:
  ScriptSigning::KeyPair keys_;
  LuaScriptHost host_;
};

}  // namespace vexora::test
