/*
 * Grades devices from chosen hardware figures and checks both the level and the log lines the
 * grading leaves behind. The fixture writes processor, graphics and memory figures into
 * SystemInfo, whose overrides are static and outlive a test unless they are cleared. A LogCapture
 * made after that set-up records what a grading call writes, and the lines present show how far
 * the grading went before it settled. The last test sets no overrides and compares the outcome
 * with figures read straight from the Linux kernel's files.
 */
#include "vexora/utils/DevicePerformanceUtil.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "vexora/core/LogCapture.h"
#include "vexora/core/SystemInfo.h"

namespace vexora {
namespace {

using Lines = std::vector<std::string>;

class DevicePerformanceUtilTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The overrides are static state, so one left in place would feed invented hardware to the
    // next test, including the one that reads the real machine.
    SystemInfo::SetProcessorCount(std::nullopt);
    SystemInfo::SetSystemMemorySize(std::nullopt);
    SystemInfo::ResetGraphicsDevice();
  }
  static void SetDevice(int vendor, int processors, int graphicsMb, int memoryMb) {
    SystemInfo::GraphicsDevice device;
    device.vendorID = vendor;
    device.memorySize = graphicsMb;
    SystemInfo::SetGraphicsDevice(device);
    SystemInfo::SetProcessorCount(processors);
    SystemInfo::SetSystemMemorySize(memoryMb);
  }
};

constexpr int kNvidia = 0x10DE;
constexpr int kIntel = 0x8086;

TEST_F(DevicePerformanceUtilTest, GradesByProcessorsAndMemory) {
  struct Case {
    int processors;
    int graphics;
    int memory;
    DevicePerformanceLevel level;
  };
  // The weakest figure decides. With 8 processors, 1999 of graphics memory is Low despite 16000 of
  // memory, 2000 with 4000 is Mid, and 6000 with 7999 is still Mid until memory reaches 8000. The
  // first row shows that five processors are enough for High.
  const Case cases[] = {
      {5, 8000, 8000, DevicePerformanceLevel::High},
      {8, 1999, 16000, DevicePerformanceLevel::Low},
      {8, 2000, 3999, DevicePerformanceLevel::Low},
      {8, 2000, 4000, DevicePerformanceLevel::Mid},
      {8, 5999, 16000, DevicePerformanceLevel::Mid},  // High needs 6000 of graphics memory
      {8, 6000, 3999, DevicePerformanceLevel::Low},
      {8, 6000, 4000, DevicePerformanceLevel::Mid},
      {8, 6000, 7999, DevicePerformanceLevel::Mid},
      {8, 6000, 8000, DevicePerformanceLevel::High},
      {64, 24000, 65536, DevicePerformanceLevel::High},
  };
  for (const auto& c : cases) {
    SetDevice(kNvidia, c.processors, c.graphics, c.memory);
    LogCapture log;
    EXPECT_EQ(DevicePerformanceUtil::GetDevicePerformanceLevel(), c.level)
        << c.processors << " " << c.graphics << " " << c.memory;
    EXPECT_EQ(log.Lines(LogLevel::Info),
              (Lines{"CPU核心数:" + std::to_string(c.processors), "显存:" + std::to_string(c.graphics),
                     "内存:" + std::to_string(c.memory)}));
    // Counts lines of every level, so an extra warning or error would fail here although the Info
    // comparison above passes.
    EXPECT_EQ(log.Lines().size(), 3u);
  }
}

TEST_F(DevicePerformanceUtilTest, FourProcessorsOrFewerStopAfterTheProcessorLine) {
  // Graphics and memory of 8000 earn High with five processors, so Low can come only from the
  // processor count.
  for (int processors : {1, 4}) {
    SetDevice(kNvidia, processors, 8000, 8000);
    LogCapture log;
    EXPECT_EQ(DevicePerformanceUtil::GetDevicePerformanceLevel(), DevicePerformanceLevel::Low);
    EXPECT_EQ(log.Lines(), (Lines{"CPU核心数:" + std::to_string(processors)}));
  }
}

TEST_F(DevicePerformanceUtilTest, IntelGraphicsIsLowWithoutLogging) {
  // These figures would grade High under another vendor, so the vendor alone makes the result Low.
  SetDevice(kIntel, 16, 16000, 32000);
  LogCapture log;
  EXPECT_EQ(DevicePerformanceUtil::GetDevicePerformanceLevel(), DevicePerformanceLevel::Low);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DevicePerformanceUtilTest, MeasuresAnewOnEveryCall) {
  SetDevice(kNvidia, 8, 6000, 8000);
  EXPECT_EQ(DevicePerformanceUtil::GetDevicePerformanceLevel(), DevicePerformanceLevel::High);
  // Only memory changes; a level remembered from the first call would still read High.
  SystemInfo::SetSystemMemorySize(4000);
  EXPECT_EQ(DevicePerformanceUtil::GetDevicePerformanceLevel(), DevicePerformanceLevel::Mid);
}

// This machine's figures, read by the test itself from the kernel's files:
// the online processors ("0-3,6,8-9") and MemTotal in kB; absent when the
// files cannot be read.
std::optional<int> OnlineProcessors() {
  std::ifstream file("/sys/devices/system/cpu/online");
  std::string list;
  if (!std::getline(file, list) || list.empty()) return std::nullopt;
  int count = 0;
  std::istringstream ranges(list);
  for (std::string range; std::getline(ranges, range, ',');) {
    const std::size_t dash = range.find('-');
    // A range includes both of its ends: "0-3,6,8-9" adds 4, 1 and 2, which makes 7.
    count += dash == std::string::npos ? 1 : std::stoi(range.substr(dash + 1)) - std::stoi(range.substr(0, dash)) + 1;
  }
  return count;
}

std::optional<long long> MemTotalKb() {
  std::ifstream file("/proc/meminfo");
  for (std::string name; file >> name;) {
    long long kb = 0;
    std::string unit;
    if (!(file >> kb >> unit)) return std::nullopt;
    if (name == "MemTotal:") return kb;
  }
  return std::nullopt;
}

TEST_F(DevicePerformanceUtilTest, ReadsThisMachineWithoutOverrides) {
  const std::optional<int> processors = OnlineProcessors();
  const std::optional<long long> memoryKb = MemTotalKb();
  if (!processors || !memoryKb) GTEST_SKIP() << "the kernel's processor or memory file cannot be read";
  LogCapture log;
  const auto level = DevicePerformanceUtil::GetDevicePerformanceLevel();
  Lines expected{"CPU核心数:" + std::to_string(*processors)};
  if (*processors > 4) {
    // No graphics device here: 0 MB of graphics memory.
    expected.push_back("显存:0");
    // Integer division drops the partial megabyte: 16384256 kB is logged as 16000.
    expected.push_back("内存:" + std::to_string(*memoryKb / 1024));
  }
  EXPECT_EQ(log.Lines(LogLevel::Info), expected);
  // Low either way: 4 processors or fewer, or less than 2000 MB of graphics memory.
  EXPECT_EQ(level, DevicePerformanceLevel::Low);
}

}  // namespace
}  // namespace vexora
