/*
 * Compares the reported processor and memory figures with what sysconf returns, then checks that
 * overrides replace them until cleared. Graphics figures come only from what the test sets, and
 * the meminfo parser is fed texts directly, without touching the system. The overrides are static
 * state shared by the process, so the fixture clears them after each test.
 */
#include "vexora/core/SystemInfo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <limits>
#include <optional>

namespace vexora {
namespace {

class SystemInfoTest : public ::testing::Test {
 protected:
  // Without this a value set in one test would be read by the next, and the tests that expect
  // system figures or empty defaults would depend on run order.
  void TearDown() override {
    SystemInfo::SetProcessorCount(std::nullopt);
    SystemInfo::SetSystemMemorySize(std::nullopt);
    SystemInfo::ResetGraphicsDevice();
  }
};

TEST_F(SystemInfoTest, ReadsProcessorsAndMemoryFromTheSystem) {
  EXPECT_EQ(SystemInfo::processorCount(), static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN)));
  // MemTotal and the physical page count are the same kernel figure.
  const long long bytes = static_cast<long long>(::sysconf(_SC_PHYS_PAGES)) * ::sysconf(_SC_PAGESIZE);
  // The division truncates to whole megabytes, so both sides must round down.
  EXPECT_EQ(SystemInfo::systemMemorySize(), static_cast<int>(bytes / (1024 * 1024)));
  EXPECT_GT(SystemInfo::systemMemorySize(), 0);
}

TEST_F(SystemInfoTest, OverridesHoldUntilCleared) {
  // The system figures are kept first, to show later that clearing an override brings them back.
  const int processors = SystemInfo::processorCount();
  const int memory = SystemInfo::systemMemorySize();
  SystemInfo::SetProcessorCount(3);
  SystemInfo::SetSystemMemorySize(1234);
  EXPECT_EQ(SystemInfo::processorCount(), 3);
  EXPECT_EQ(SystemInfo::systemMemorySize(), 1234);
  SystemInfo::SetProcessorCount(std::nullopt);
  SystemInfo::SetSystemMemorySize(std::nullopt);
  EXPECT_EQ(SystemInfo::processorCount(), processors);
  EXPECT_EQ(SystemInfo::systemMemorySize(), memory);
}

TEST_F(SystemInfoTest, GraphicsFiguresComeFromSettings) {
  EXPECT_EQ(SystemInfo::graphicsMemorySize(), 0);
  EXPECT_EQ(SystemInfo::graphicsDeviceVendorID(), 0);
  EXPECT_EQ(SystemInfo::graphicsDeviceName(), "");

  SystemInfo::SetGraphicsDevice({6144, 0x10DE, 0x2503, "Test GPU", "NVIDIA", "4.6"});
  EXPECT_EQ(SystemInfo::graphicsMemorySize(), 6144);
  EXPECT_EQ(SystemInfo::graphicsDeviceVendorID(), 0x10DE);
  EXPECT_EQ(SystemInfo::graphicsDeviceID(), 0x2503);
  EXPECT_EQ(SystemInfo::graphicsDeviceName(), "Test GPU");
  EXPECT_EQ(SystemInfo::graphicsDeviceVendor(), "NVIDIA");
  EXPECT_EQ(SystemInfo::graphicsDeviceVersion(), "4.6");

  SystemInfo::ResetGraphicsDevice();
  EXPECT_EQ(SystemInfo::graphicsMemorySize(), 0);
  EXPECT_EQ(SystemInfo::graphicsDeviceVendor(), "");
}

TEST(SystemInfoMeminfo, MemTotalInMegabytes) {
  struct Case {
    const char* text;
    std::optional<int> megabytes;
  };
  // Kilobytes are divided by 1024 and truncated: 16315112 / 1024 is 15932.7, giving 15932. A
  // figure too large for an int gives the largest int. A missing MemTotal line, a value that is
  // not a number and a unit other than kB, or none, give no value rather than 0.
  const Case cases[] = {
      {"MemTotal:       16315112 kB\nMemFree:         1234567 kB\n", 15932},
      {"MemFree:         1234567 kB\nMemTotal: 2048 kB\n", 2},  // not the first line
      {"MemTotal:\t1048575 kB", 1023},                          // truncated, no newline
      {"MemTotal: 4096 kB\r\n", 4},
      {"MemTotal: 99999999999999 kB\n", std::numeric_limits<int>::max()},
      {"MemFree: 1234 kB\n", std::nullopt},
      {"MemTotal: lots kB\n", std::nullopt},
      {"MemTotal: 4096 MB\n", std::nullopt},
      {"MemTotal: 4096\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SystemInfo::MemTotalMegabytes(c.text), c.megabytes) << c.text;
  }
}

}  // namespace
}  // namespace vexora
