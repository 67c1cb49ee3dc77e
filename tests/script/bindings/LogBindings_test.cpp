/*
 * Runs Lua chunks that call the Log functions and compares the level and text of each captured
 * entry with what is expected. The first two tests hold a local LogCapture, made before the script
 * host so that it is listening when the chunk runs. The last one needs live game objects, so it
 * sits on the engine fixture and reads the inherited log_.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptTestSupport.h"
#include "vexora/core/LogCapture.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

using Entries = std::vector<LogEntry>;

TEST(LogBindings, WritesEachValueAsItsOwnEntryAsTheCppLogDoes) {
  LogCapture log;
  test::SignedScripts scripts;
  scripts.MustRun(R"lua(
    Log.Debug("开始", 1, 1.5, 1.0, -0.0, true, nil)
    Log.Warning("careful")
    Log.Error("bad", false)
    Log.Debugs({"a", "b"})
    Log.Warnings({3})
    Log.Errors({})
  )lua");
  // Debug writes at Info level. The floats 1.0 and -0.0 lose their fraction, and a trailing nil
  // still counts as a value and becomes "Null". The plural functions write one entry per table
  // element, so Errors({}) adds nothing.
  EXPECT_EQ(log.Entries(), (Entries{{LogLevel::Info, "开始"},
                                    {LogLevel::Info, "1"},
                                    {LogLevel::Info, "1.5"},
                                    {LogLevel::Info, "1"},
                                    {LogLevel::Info, "-0"},
                                    {LogLevel::Info, "True"},
                                    {LogLevel::Info, "Null"},
                                    {LogLevel::Warning, "careful"},
                                    {LogLevel::Error, "bad"},
                                    {LogLevel::Error, "False"},
                                    {LogLevel::Info, "a"},
                                    {LogLevel::Info, "b"},
                                    {LogLevel::Warning, "3"}}));
}

TEST(LogBindings, NeedsAValueToWrite) {
  LogCapture log;
  test::SignedScripts scripts;
  scripts.MustRun("ok, why = pcall(Log.Debug)");
  // pcall calls the function directly, so Lua has no call-site name to report and prints '?'.
  EXPECT_EQ(scripts.Global("why"), "bad argument #1 to '?' (value expected)");
  EXPECT_TRUE(log.Entries().empty());
}

class LogObjects : public test::EngineFixture {};

TEST_F(LogObjects, WritesObjectsByNameAndClass) {
  test::SignedScripts scripts;
  scripts.MustRun("Log.Debug(GameObject.Create('hero'), GameObject.Find('hero').transform)");
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"hero (GameObject)", "hero (Transform)"}));
}

}  // namespace
}  // namespace vexora
