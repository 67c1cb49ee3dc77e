/*
 * Sorts the device into Low, Mid or High from its graphics vendor, processor count and memory
 * sizes, where the weakest part decides.
 */
#include "vexora/utils/DevicePerformanceUtil.h"

#include <string>

#include "vexora/core/Logger.h"
#include "vexora/core/SystemInfo.h"

namespace vexora {
namespace {

constexpr int kIntelVendorId = 0x8086;

}  // namespace

DevicePerformanceLevel DevicePerformanceUtil::GetDevicePerformanceLevel() {
  // Comes first, so an Intel adapter is rated Low whatever the other figures are, and nothing is
  // logged.
  if (SystemInfo::graphicsDeviceVendorID() == kIntelVendorId) return DevicePerformanceLevel::Low;

  const int processors = SystemInfo::processorCount();
  Logger::Info("CPU核心数:" + std::to_string(processors));
  if (processors <= 4) return DevicePerformanceLevel::Low;

  const int graphics = SystemInfo::graphicsMemorySize();
  Logger::Info("显存:" + std::to_string(graphics));
  const int memory = SystemInfo::systemMemorySize();
  Logger::Info("内存:" + std::to_string(memory));

  if (graphics < 2000) return DevicePerformanceLevel::Low;
  // Graphics 4000 with memory 9000 gives Mid; only graphics from 6000 and memory from 8000 give
  // High.
  if (graphics < 6000) return memory < 4000 ? DevicePerformanceLevel::Low : DevicePerformanceLevel::Mid;
  if (memory < 4000) return DevicePerformanceLevel::Low;
  return memory < 8000 ? DevicePerformanceLevel::Mid : DevicePerformanceLevel::High;
}

}  // namespace vexora
