#pragma once
// The device's hardware figures. The processor count and the system memory
// are read from the operating system on every call; the graphics figures
// come from settings, since the headless engine has no graphics device.
// Tests and tools may override any figure; an override holds until it is
// cleared. Thread-safe.
//
// Graphics defaults (no device): memory 0 MB, vendor id 0, device id 0,
// name, vendor and version "".

#include <optional>
#include <string>
#include <string_view>

namespace vexora {

class SystemInfo {
 public:
  SystemInfo() = delete;

  struct GraphicsDevice {
    int memorySize = 0;  // megabytes
    int vendorID = 0;    // PCI vendor id (0x8086 Intel, 0x10DE NVIDIA, ...)
    int deviceID = 0;    // PCI device id
    std::string name;
    std::string vendor;
    std::string version;
  };

  // Logical processors online (sysconf), at least 1.
  static int processorCount();
  // Physical memory in megabytes (MemTotal of /proc/meminfo, else sysconf);
  // 0 when neither can be read.
  static int systemMemorySize();

  static int graphicsMemorySize();
  static int graphicsDeviceVendorID();
  static int graphicsDeviceID();
  static std::string graphicsDeviceName();
  static std::string graphicsDeviceVendor();
  static std::string graphicsDeviceVersion();

  // nullopt goes back to the operating system's figure.
  static void SetProcessorCount(std::optional<int> count);
  static void SetSystemMemorySize(std::optional<int> megabytes);
  // Replaces every graphics figure; ResetGraphicsDevice restores the
  // defaults above.
  static void SetGraphicsDevice(GraphicsDevice device);
  static void ResetGraphicsDevice();
  static GraphicsDevice graphicsDevice();

  // MemTotal of a /proc/meminfo text in megabytes (kB / 1024, truncated,
  // saturating at the int range); nullopt when the line is missing or
  // malformed.
  static std::optional<int> MemTotalMegabytes(std::string_view meminfo);
};

}  // namespace vexora
