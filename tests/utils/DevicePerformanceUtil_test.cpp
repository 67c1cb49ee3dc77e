#include "vexora/utils/DevicePerformanceUtil.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(log.Lines().size(), 3u);
  }
}

TEST_F(DevicePerformanceUtilTest, FourProcessorsOrFewerStopAfterTheProcessorLine) {
  for (int processors : {1, 4}) {
    SetDevice(kNvidia, processors, 8000, 8000);
    LogCapture log;
    EXPECT_EQ(DevicePerformanceUtil::GetDevicePerformanceLevel(), DevicePerformanceLevel::Low);
    EXPECT_EQ(log.Lines(), (Lines{"CPU核心数:" + std::to_string(processors)}));
  }
}

TEST_F(DevicePerformanceUtilTest, IntelGraphicsIsLowWithoutLogging) {
  SetDevice(kIntel, 16, 16000, 32000);
  LogCapture log;
  EXPECT_EQ(DevicePerformanceUtil::GetDevicePerformanceLevel(), DevicePerformanceLevel::Low);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DevicePerformanceUtilTest, MeasuresAnewOnEveryCall) {
  SetDevice(kNvidia, 8, 6000, 8000);
  EXPECT_EQ(DevicePerformanceUtil::GetDevicePerformanceLevel(), DevicePerformanceLevel::High);
  SystemInfo::SetSystemMemorySize(4000);
  EXPECT_EQ(DevicePerformanceUtil::GetDevicePerformanceLevel(), DevicePerformanceLevel::Mid);
}

TEST_F(DevicePerformanceUtilTest, ReadsThisMachineWithoutOverrides) {
  LogCapture log;
  const auto level = DevicePerformanceUtil::GetDevicePerformanceLevel();
  const Lines lines = log.Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "CPU核心数:" + std::to_string(SystemInfo::processorCount()));
  if (SystemInfo::processorCount() > 4) {
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "内存:" + std::to_string(SystemInfo::systemMemorySize()));
  }
  // No graphics device here: 0 MB of graphics memory.
  EXPECT_EQ(level, DevicePerformanceLevel::Low);
}

}  // namespace
}  // namespace vexora
