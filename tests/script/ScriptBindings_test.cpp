/*
 * Drives a binding module written against the raw Lua stack: signed scripts create and change a
 * native Counter, hand over a Lua function and receive C++ exceptions as script errors. The
 * fixture registers the module before each test and removes it afterwards. OnEvent stores the
 * function in the shared handler, through which a test later calls back into Lua.
 */
#include "vexora/script/ScriptBindings.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "ScriptTestSupport.h"
#include "vexora/core/LogCapture.h"
#include "vexora/script/ScriptCallback.h"
#include "vexora/script/ScriptStack.h"

namespace vexora {
namespace {

// A later module's bindings, as the network clients will add theirs: a
// native object with members, a handler the scripts register, and a
// failure that becomes a script error.
struct Counter {
  int value = 0;
};
// Static storage lets the handler outlive the script host that filled it, as the handler test
// needs for its last check; TearDown empties it so that nothing carries over between tests.
ScriptCallback handler;

int MakeCounter(lua_State* L) {
  ScriptStack::PushShared(L, std::make_shared<Counter>(), "Counter");
  return 1;
}
int Add(lua_State* L) {
  auto counter = ScriptStack::ToShared<Counter>(L, 1);
  // An object of another type converts to null, and CheckFailed raises the script error naming
  // both types, so the addition below runs only on a real Counter.
  if (!counter) ScriptStack::CheckFailed(L, 1, "Counter");
  counter->value += ScriptStack::CheckInt32(L, 2);
  return 0;
}
int Value(lua_State* L) {
  lua_pushinteger(L, ScriptStack::ToShared<Counter>(L, 1)->value);
  return 1;
}
int OnEvent(lua_State* L) {
  handler = ScriptCallback::From(L, 1, "sample handler");
  return 0;
}
int Fail(lua_State*) { throw std::runtime_error("no route to host"); }

void DeclareSample(ScriptModuleBuilder& module) {
  module.Class("Sample").Function("MakeCounter", &MakeCounter).Function("OnEvent", &OnEvent).Function("Fail", &Fail);
  module.Class("Counter").Method("Add", &Add).Field("value", &Value);
}

class ScriptBindingsExtension : public ::testing::Test {
 protected:
  void SetUp() override { ScriptBindings::Register("sample", 1, &DeclareSample); }
  void TearDown() override {
    handler = {};
    ScriptBindings::Unregister("sample");
  }
  LogCapture log;
};

TEST_F(ScriptBindingsExtension, AModuleRegisteredLaterReachesTheScriptsAndTheImages) {
  test::SignedScripts scripts;  // made before the module was registered: opened at the next load
  scripts.MustRun(R"lua(
    local c = Sample.MakeCounter()
    c:Add(2)
    c:Add(5)
    total = c.value
    ok, why = pcall(Sample.Fail)
    local other = Sample.MakeCounter()
    distinct = tostring(other == c) .. " " .. tostring(c == c)
  )lua");
  EXPECT_EQ(scripts.Global("total"), "7");
  EXPECT_EQ(scripts.Global("ok"), "false");
  EXPECT_NE(scripts.Global("why").find("no route to host"), std::string::npos) << scripts.Global("why");
  EXPECT_EQ(scripts.Global("distinct"), "false true");

  auto description = ScriptBindings::Describe("sample");
  ASSERT_TRUE(description);
  using Kind = ScriptModuleInterface::MemberKind;
  // Classes and members are expected in name order, not declaration order: DeclareSample adds
  // Sample before Counter, and Fail last.
  EXPECT_EQ(description->classes,
            (std::vector<ScriptModuleInterface::Class>{
                {"Counter", {{"Add", Kind::Method}, {"value", Kind::Field}}},
                {"Sample", {{"Fail", Kind::Function}, {"MakeCounter", Kind::Function}, {"OnEvent", Kind::Function}}}}));
}

TEST_F(ScriptBindingsExtension, HandlersAreCalledLaterAndTheirErrorsLogged) {
  {
    test::SignedScripts scripts;
    scripts.MustRun(R"lua(
      Sample.OnEvent(function(id, body)
        if id == 0 then error("closed") end
        Log.Debug("message " .. id .. " " .. body)
      end)
    )lua");
    ASSERT_TRUE(handler);
    auto send = [](int id, std::string body) {
      return handler.Call([&](lua_State* L) {
        lua_pushinteger(L, id);
        lua_pushlstring(L, body.data(), body.size());
        return 2;
      });
    };
    EXPECT_TRUE(send(1001, "hello"));
    // An id of 0 takes the error branch, and the failure comes back as false instead of an
    // exception.
    EXPECT_FALSE(send(0, ""));
    EXPECT_EQ(log.Lines(LogLevel::Info), std::vector<std::string>{"message 1001 hello"});
    ASSERT_EQ(log.Lines(LogLevel::Error).size(), 1u);
    EXPECT_EQ(log.Lines(LogLevel::Error)[0].rfind("sample handler: HotUpdate:3: closed\nstack traceback:", 0), 0u)
        << log.Lines(LogLevel::Error)[0];
  }
  // The scripts are gone: the handler does nothing.
  EXPECT_FALSE(handler.Call());
}

TEST_F(ScriptBindingsExtension, AWrongObjectIsRefusedByType) {
  test::SignedScripts scripts;
  // The dot call passes Sample itself as argument 1, where Add looks for a Counter.
  scripts.MustRun(R"lua(
    local c = Sample.MakeCounter()
    ok, why = pcall(c.Add, Sample, 1)
  )lua");
  EXPECT_NE(scripts.Global("why").find("Counter expected, got Sample"), std::string::npos) << scripts.Global("why");
}

}  // namespace
}  // namespace vexora
