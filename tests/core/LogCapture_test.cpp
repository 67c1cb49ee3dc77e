/*
 * Checks that a capture keeps each logged line with its level, unchanged, for as long as the
 * capture exists.
 */
#include "vexora/core/LogCapture.h"

#include <gtest/gtest.h>

namespace vexora {

TEST(LogCapture, RecordsExactLinesWithLevels) {
  LogCapture capture;
  Logger::Info("Load From Cache");
  Logger::Warning("半角");
  Logger::Error("http://h/-reason:boom");
  EXPECT_EQ(capture.Entries(), (std::vector<LogEntry>{{LogLevel::Info, "Load From Cache"},
                                                     {LogLevel::Warning, "半角"},
                                                     {LogLevel::Error, "http://h/-reason:boom"}}));
  EXPECT_EQ(capture.Lines(LogLevel::Error), std::vector<std::string>{"http://h/-reason:boom"});
}

TEST(LogCapture, StopsRecordingWhenDestroyed) {
  auto outer = std::make_unique<LogCapture>();
  {
    // Captures can overlap: both receive "both", and the end of this scope stops the inner one
    // while the outer goes on recording.
    LogCapture inner;
    Logger::Info("both");
    EXPECT_TRUE(inner.Contains("both"));
  }
  Logger::Info("outer only");
  EXPECT_EQ(outer->Lines(), (std::vector<std::string>{"both", "outer only"}));
}

}  // namespace vexora
