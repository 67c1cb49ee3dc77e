#pragma once
// Sorts the device into a performance level from SystemInfo's figures.

#include "vexora/utils/DevicePerformanceLevel.h"

namespace vexora {

class DevicePerformanceUtil {
 public:
  DevicePerformanceUtil() = delete;

  // Measures anew on every call and keeps no state:
  //   Intel graphics (vendor id 0x8086)          Low, nothing logged
  //   4 processors or fewer                       Low
  //   graphics memory g < 2000 MB                 Low
  //   2000 <= g < 6000: system memory m >= 4000   Mid, else Low
  //   g >= 6000: m >= 8000 High, m >= 4000 Mid, else Low
  // Writes "CPU核心数:{n}" once the vendor passes, then "显存:{g}" and
  // "内存:{m}" once the processor count passes, as information entries.
  static DevicePerformanceLevel GetDevicePerformanceLevel();
};

}  // namespace vexora
