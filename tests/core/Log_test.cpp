/*
 * Checks how Log turns values into entries. Each argument or sequence element becomes one entry,
 * and Debug writes at Info level. A capture in the fixture collects the output, and a probe value
 * counts conversions to show that switched-off logging does no formatting work.
 */
#include "vexora/core/Log.h"

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "vexora/core/LogCapture.h"

namespace vexora {

// The switch is static, so turning it off affects every later Log call until it is turned on
// again.
struct LogTestPeer {
  static void SetShow(bool on) { Log::show = on; }
};

namespace {

// Counts how often it is turned into text.
struct Probe {
  // A pointer, so that copies of a probe, such as those in a vector, share one counter and a const
  // probe can still raise it.
  int* conversions;
};
std::string ToString(const Probe& probe) {
  ++*probe.conversions;
  return "probe";
}

class LogTest : public ::testing::Test {
 protected:
  // Turns logging back on even when a test fails halfway, so the next test does not start
  // silenced.
  ~LogTest() override { LogTestPeer::SetShow(true); }
  LogCapture capture_;
};

TEST_F(LogTest, EachValueIsItsOwnEntryInOrder) {
  const int* none = nullptr;
  Log::Debug("load Assembly", 3, 0.5, true, none);
  Log::Warning(1e20);
  Log::Error(std::string("http://h/-reason:boom"), 'x');
  EXPECT_EQ(capture_.Entries(), (std::vector<LogEntry>{
                                    {LogLevel::Info, "load Assembly"},
                                    {LogLevel::Info, "3"},
                                    {LogLevel::Info, "0.5"},
                                    {LogLevel::Info, "True"},
                                    {LogLevel::Info, "Null"},
                                    {LogLevel::Warning, "1E+20"},
                                    {LogLevel::Error, "http://h/-reason:boom"},
                                    {LogLevel::Error, "x"},
                                }));
}

TEST_F(LogTest, ChineseTextIsWrittenUnchanged) {
  Log::Debug("网络连接断开，正在重连…");
  // In C++20 a u8 literal consists of char8_t, so this covers a second kind of string.
  Log::Error(u8"资源加载失败：prefab_p/Canvas");
  EXPECT_EQ(capture_.Lines(), (std::vector<std::string>{"网络连接断开，正在重连…", "资源加载失败：prefab_p/Canvas"}));
}

TEST_F(LogTest, SequencesWriteOneEntryPerElement) {
  const std::vector<int> ids = {10, 0, 7601};
  const std::array<std::string, 2> names = {"scripts_p", "prefab_p"};
  const double rates[] = {0.25, 1.0};
  Log::Debugs(ids);
  Log::Warnings(std::span<const double>(rates));
  Log::Errors(names);
  Log::Debugs({"a", "b"});
  // An empty sequence writes no entry at all, not an empty line.
  Log::Debugs(std::vector<int>{});  // nothing
  EXPECT_EQ(capture_.Entries(), (std::vector<LogEntry>{
                                    {LogLevel::Info, "10"},
                                    {LogLevel::Info, "0"},
                                    {LogLevel::Info, "7601"},
                                    {LogLevel::Warning, "0.25"},
                                    {LogLevel::Warning, "1"},
                                    {LogLevel::Error, "scripts_p"},
                                    {LogLevel::Error, "prefab_p"},
                                    {LogLevel::Info, "a"},
                                    {LogLevel::Info, "b"},
                                }));
}

TEST_F(LogTest, ShowOffSilencesEverythingAndConvertsNothing) {
  int conversions = 0;
  const Probe probe{&conversions};
  const std::vector<Probe> probes = {probe, probe};
  LogTestPeer::SetShow(false);
  Log::Debug(probe, 1);
  Log::Warning(probe);
  Log::Error(probe);
  Log::Debugs(probes);
  Log::Warnings(probes);
  Log::Errors({probe});
  EXPECT_TRUE(capture_.Entries().empty());
  EXPECT_EQ(conversions, 0);

  LogTestPeer::SetShow(true);
  // With logging on, the same probe is converted exactly once, which shows that the zero above was
  // not due to a dead counter.
  Log::Debug(probe);
  EXPECT_EQ(capture_.Lines(), std::vector<std::string>{"probe"});
  EXPECT_EQ(conversions, 1);
}

}  // namespace
}  // namespace vexora
