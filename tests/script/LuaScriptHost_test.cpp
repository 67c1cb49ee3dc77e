/*
 * Exercises which chunks LuaScriptHost agrees to run and what a load leaves behind. Code must
 * carry a matching signature, be source text, compile and run to its end; otherwise the result is
 * false and holds an error text, which is also logged. Chunks that run leave traces in two places:
 * Lua globals, read back through the SignedScripts helper, and component types in
 * ComponentRegistry, which is shared by all hosts. The later tests therefore follow the lifetime
 * of those types as hosts are destroyed, and the last one follows the signing key from the build
 * settings into a host.
 */
#include "vexora/script/LuaScriptHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ScriptTestSupport.h"
#include "vexora/codec/Hex.h"
#include "vexora/core/ComponentFields.h"
#include "vexora/core/Engine.h"
#include "vexora/core/LogCapture.h"
#include "vexora/core/Behaviour.h"
#include "vexora_test/TempDir.h"

namespace vexora {
namespace {

using test::Bytes;

// Compiles the source in a throwaway Lua state and dumps it as bytecode, giving the refusal tests
// a genuine binary chunk.
std::vector<std::uint8_t> Precompiled(std::string_view source) {
  lua_State* L = luaL_newstate();
  EXPECT_EQ(luaL_loadbuffer(L, source.data(), source.size(), "=precompiled"), LUA_OK);
  std::vector<std::uint8_t> out;
  lua_dump(
      L,
      [](lua_State*, const void* p, std::size_t size, void* sink) {
        // lua_dump may hand over the chunk in several pieces, so each one is appended. Returning 0
        // tells it to go on; any other value would stop the dump.
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(sink);
        bytes->insert(bytes->end(), static_cast<const std::uint8_t*>(p), static_cast<const std::uint8_t*>(p) + size);
        return 0;
      },
      &out, 0);
  lua_close(L);
  return out;
}

// Takes the bytes by value, so the caller's unmarked copy stays as it was.
std::vector<std::uint8_t> WithBom(std::vector<std::uint8_t> bytes) {
  bytes.insert(bytes.begin(), {0xEF, 0xBB, 0xBF});
  return bytes;
}

class LuaScriptHostLoad : public ::testing::Test {
 protected:
  // Declared before the scripts, so it is built first and destroyed last: log lines written while
  // the host starts or goes away are captured too.
  LogCapture log;
  test::SignedScripts scripts;
};

TEST_F(LuaScriptHostLoad, RunsASignedChunkAndNamesWhatItDefined) {
  auto result = scripts.Run(
      "loaded = 'yes'\n"
      "vexora.component('HostLoadA', {})\n"
      "vexora.component('HostLoadB', {})\n",
      "Update.lua");
  // Stops the test on failure, since the lines below go through result.assembly.
  ASSERT_TRUE(result) << result.error;
  EXPECT_TRUE(result.error.empty());
  EXPECT_EQ(result.assembly->name(), "Update.lua");
  EXPECT_EQ(result.assembly->componentTypes(), (std::vector<std::string>{"HostLoadA", "HostLoadB"}));
  EXPECT_EQ(scripts.Global("loaded"), "yes");
  EXPECT_NE(ComponentRegistry::Find("HostLoadA"), nullptr);
}

// Every chunk here would set the global "ran", so reading it back as nil shows that a refused
// chunk was not executed at all.
TEST_F(LuaScriptHostLoad, RefusesCodeThatIsNotSignedByTheBuildsKey) {
  const std::vector<std::uint8_t> code = Bytes("ran = true");
  const std::vector<std::uint8_t> good = scripts.Sign(code);
  const auto stranger = test::NewKeys();
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    // The optional keeps a missing signature apart from one that is present but empty; the host
    // gives a different reason for each.
    std::optional<std::vector<std::uint8_t>> signature;
    const char* reason;
  };
  // The metadata row uses the right key on the same bytes, so it shows that the two kinds of
  // signature are not interchangeable. The byte-order mark row shows that the signature covers the
  // bytes as delivered, mark included.
  const Case cases[] = {
      {"no signature", code, std::nullopt, "it is not signed"},
      {"an empty signature", code, std::vector<std::uint8_t>{}, "its signature does not match"},
      {"another key's signature", code, ScriptSigning::SignAssembly(stranger.privateKey, code),
       "its signature does not match"},
      {"altered code", Bytes("ran = 1.0"), good, "its signature does not match"},
      {"a metadata image's signature", code, ScriptSigning::SignMetadataImage(scripts.keys().privateKey, code),
       "its signature does not match"},
      {"a byte-order mark added after signing", WithBom(code), good, "its signature does not match"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, because the log is compared below with a list of exactly one line.
    log.Clear();
    // The span only views the bytes held by the case, which outlive the call.
    std::optional<std::span<const std::uint8_t>> signature;
    if (c.signature) signature = std::span<const std::uint8_t>(*c.signature);
    auto result = scripts.host().LoadAssembly(c.bytes, signature, "HotUpdate");
    EXPECT_FALSE(result) << c.what;
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.what << ": " << result.error;
    // Searching backwards from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(result.error.rfind("script assembly 'HotUpdate' refused: ", 0), 0u) << result.error;
    EXPECT_EQ(log.Lines(LogLevel::Error), std::vector<std::string>{result.error}) << c.what;
    EXPECT_EQ(scripts.Global("ran"), "<nil>") << c.what;
  }
}

TEST_F(LuaScriptHostLoad, RefusesPrecompiledChunksEvenWhenSigned) {
  // The second form puts a byte-order mark before the bytecode, which must not hide it from the
  // check. Both are signed exactly as passed, so the signature cannot be the reason for the
  // refusal.
  for (auto bytes : {Precompiled("ran = true"), WithBom(Precompiled("ran = true"))}) {
    auto signature = scripts.Sign(bytes);
    auto result = scripts.host().LoadAssembly(bytes, std::span<const std::uint8_t>(signature), "HotUpdate");
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error, "script assembly 'HotUpdate' refused: it is precompiled; only source text is loaded");
    EXPECT_EQ(scripts.Global("ran"), "<nil>");
  }
}

TEST_F(LuaScriptHostLoad, DropsOneLeadingByteOrderMarkThatWasSigned) {
  auto bytes = WithBom(Bytes("ran = 'with mark'"));
  auto signature = scripts.Sign(bytes);
  auto result = scripts.host().LoadAssembly(bytes, std::span<const std::uint8_t>(signature), "");
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(result.assembly->name(), "HotUpdate");
  // The size still counts the three bytes of the mark, although Lua does not see them.
  EXPECT_EQ(result.assembly->size(), bytes.size());
  EXPECT_EQ(scripts.Global("ran"), "with mark");
}

TEST_F(LuaScriptHostLoad, ReportsCodeThatDoesNotCompileOrFailsAndTakesBackItsTypes) {
  auto broken = scripts.Run("x = = 1");
  EXPECT_FALSE(broken);
  EXPECT_EQ(broken.error.rfind("script assembly 'HotUpdate' does not compile: HotUpdate:1:", 0), 0u) << broken.error;

  auto failing = scripts.Run(
      "vexora.component('HalfMade', {})\n"
      "local function deeper() error('no server address') end\n"
      "deeper()\n");
  EXPECT_FALSE(failing);
  EXPECT_NE(failing.error.find("failed while running: HotUpdate:2: no server address"), std::string::npos)
      << failing.error;
  // The traceback has to be collected while the failing calls are still on the Lua stack; once a
  // protected call has returned, the frame of 'deeper' is gone.
  EXPECT_NE(failing.error.find("stack traceback:"), std::string::npos);
  EXPECT_NE(failing.error.find("in local 'deeper'"), std::string::npos) << failing.error;
  EXPECT_EQ(ComponentRegistry::Find("HalfMade"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, failing.error));
}

// The seven names must all be nil, which tostring turns into text that can be joined. "load"
// itself stays available but is held to text: it rejects the output of string.dump, and a request
// for mode 'b' is overridden.
TEST_F(LuaScriptHostLoad, GivesScriptsNoFilesProcessesOrBytecode) {
  scripts.MustRun(
      "has = tostring(io) .. ' ' .. tostring(dofile) .. ' ' .. tostring(loadfile) .. ' ' ..\n"
      "      tostring(os.exit) .. ' ' .. tostring(os.execute) .. ' ' .. tostring(os.setlocale) .. ' ' ..\n"
      "      tostring(require)\n"
      "clock = type(os.time())\n"
      "local f, why = load(string.dump(function() return 1 end))\n"
      "binary = tostring(f) .. ': ' .. why\n"
      "text = load('return 6 * 7')()\n"
      "local env = {}\n"
      "load('y = 1', 'chunk', 'b', env)()\n"
      "envy = env.y\n");
  EXPECT_EQ(scripts.Global("has"), "nil nil nil nil nil nil nil");
  EXPECT_EQ(scripts.Global("clock"), "number");
  EXPECT_EQ(scripts.Global("binary"), "nil: attempt to load a binary chunk (mode is 't')");
  EXPECT_EQ(scripts.Global("text"), "42");
  EXPECT_EQ(scripts.Global("envy"), "1");  // a text chunk, even when "b" was asked, with its env kept
}

// The values are joined by tabs, nil included, into a single log entry without a line break at the
// end.
TEST_F(LuaScriptHostLoad, PrintWritesOneInfoLine) {
  scripts.MustRun("print('a', 1, nil, true)");
  EXPECT_EQ(log.Lines(LogLevel::Info), std::vector<std::string>{"a\t1\tnil\ttrue"});
}

// Exists to occupy a name in the registry with a C++ type.
class NativeThing : public Behaviour {};

TEST_F(LuaScriptHostLoad, RefusesToRedefineNativeAndEngineTypes) {
  ComponentRegistry::Register<NativeThing>("NativeThing");
  for (const char* name : {"NativeThing", "Transform", "GameObject", "ScriptBehaviour"}) {
    auto result = scripts.Run(std::string("vexora.component('") + name + "', {})");
    EXPECT_FALSE(result) << name;
    EXPECT_NE(result.error.find(std::string("'") + name + "' is a"), std::string::npos) << result.error;
  }
  // A refused definition must leave the native entry as it was, neither replaced nor removed by
  // the clean-up of the failed load.
  EXPECT_EQ(ComponentRegistry::Find("NativeThing")->type, typeid(NativeThing));
  // "Transform" has no registry entry, so its refusal above cannot come from a lookup there.
  EXPECT_EQ(ComponentRegistry::Find("Transform"), nullptr);
  // The registry outlives the test, so the name is given back.
  ComponentRegistry::Unregister("NativeThing");
}

TEST(LuaScriptHost, TakesItsComponentTypesAlongWhenDestroyed) {
  auto keys = test::NewKeys();
  {
    LuaScriptHost host(test::OptionsFor(keys));
    auto code = Bytes("vexora.component('Short', {})");
    auto sig = ScriptSigning::SignAssembly(keys.privateKey, code).value();
    ASSERT_TRUE(host.LoadAssembly(code, std::span<const std::uint8_t>(sig), "a"));
    ASSERT_NE(ComponentRegistry::Find("Short"), nullptr);
  }
  EXPECT_EQ(ComponentRegistry::Find("Short"), nullptr);
}

// Both hosts define "Shared", the second one last, so the entry belongs to it when the first host
// is destroyed at the end of the inner block. Removing types by name alone would take away the
// survivor's.
TEST(LuaScriptHost, LeavesATypeThatAnotherHostRedefinedSinceAlone) {
  auto keys = test::NewKeys();
  auto code = Bytes("vexora.component('Shared', { fields = { n = 1 } })");
  auto sig = ScriptSigning::SignAssembly(keys.privateKey, code).value();
  // Declared outside the block so that it outlives the other host.
  LuaScriptHost second(test::OptionsFor(keys));
  {
    LuaScriptHost first(test::OptionsFor(keys));
    ASSERT_TRUE(first.LoadAssembly(code, std::span<const std::uint8_t>(sig), "a"));
    ASSERT_TRUE(second.LoadAssembly(code, std::span<const std::uint8_t>(sig), "a"));
  }
  EXPECT_NE(ComponentRegistry::Find("Shared"), nullptr);
}

// The same signed code is tried three times: with no engine, with an engine whose settings lack
// the key, and with the key present. Hosts are made without options here, so the key can come only
// from the settings.
TEST(LuaScriptHost, TakesTheKeyFromTheBuildSettings) {
  LogCapture log;
  test::TempDir dir;
  auto keys = test::NewKeys();
  auto write_settings = [&](const std::string& json) {
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before an Engine reads it.
    std::ofstream(dir / "BuildSettings.json") << json;
  };
  auto code = Bytes("ran = true");
  auto sig = ScriptSigning::SignAssembly(keys.privateKey, code).value();

  {
    LuaScriptHost host;
    auto result = host.LoadAssembly(code, std::span<const std::uint8_t>(sig), "HotUpdate");
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("no script signing key"), std::string::npos) << result.error;
  }
  {
    write_settings(R"({"AppVersion": "1.0.3"})");
    EngineOptions options;
    options.settings_file = dir / "BuildSettings.json";
    Engine engine(options);
    LuaScriptHost host;
    auto result = host.LoadAssembly(code, std::span<const std::uint8_t>(sig), "HotUpdate");
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("no script signing key"), std::string::npos) << result.error;
    // The message names the missing setting, so that whoever reads the log knows what to add.
    EXPECT_NE(result.error.find("ScriptSigningPublicKey"), std::string::npos) << result.error;
  }
  {
    // The public key is stored in the settings as hex text.
    write_settings(R"({"ScriptSigningPublicKey": ")" + Hex::Encode(keys.publicKey) + R"("})");
    EngineOptions options;
    options.settings_file = dir / "BuildSettings.json";
    Engine engine(options);
    LuaScriptHost host;
    auto result = host.LoadAssembly(code, std::span<const std::uint8_t>(sig), "HotUpdate");
    EXPECT_TRUE(result) << result.error;
  }
}

}  // namespace
}  // namespace vexora
