/*
 * Answers queries about processor count, memory size and graphics device from one process-wide
 * record of settings guarded by a mutex. For processors and memory a stored setting wins, and
 * without one the system is asked again on each call, so nothing measured is cached. Graphics
 * values are not probed here: they are what SetGraphicsDevice last stored, or the defaults of an
 * empty GraphicsDevice.
 */
#include "vexora/core/SystemInfo.h"

#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <fstream>
#include <limits>
#include <mutex>
#include <sstream>

namespace vexora {
namespace {

struct Overrides {
  std::mutex mutex;
  std::optional<int> processorCount;
  std::optional<int> systemMemorySize;
  SystemInfo::GraphicsDevice graphics;
};

// A function-local static is built on first use, so a setter called from another static
// initializer still finds a constructed mutex.
Overrides& State() {
  static Overrides state;
  return state;
}

// Takes either unit as long as the divisor matches it: 16384000 kB with 1024 gives 16000, and a
// result above the int range is held at the int maximum instead of wrapping.
int SaturatedMegabytes(std::uint64_t bytesOrKb, std::uint64_t perMegabyte) {
  const std::uint64_t mb = bytesOrKb / perMegabyte;
  return mb > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
             ? std::numeric_limits<int>::max()
             : static_cast<int>(mb);
}

std::optional<int> MemoryFromProc() {
  std::ifstream file("/proc/meminfo");
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return SystemInfo::MemTotalMegabytes(text.str());
}

int MemoryFromSysconf() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  // In kilobytes: no realistic memory size overflows 64 bits that way.
  const auto kb = static_cast<std::uint64_t>(pages) * (static_cast<std::uint64_t>(pageSize) / 1024);
  return SaturatedMegabytes(kb, 1024);
}

}  // namespace

int SystemInfo::processorCount() {
  {
    // The inner block releases the lock before sysconf runs; an empty optional means no override,
    // so an override of 0 is still returned as 0.
    std::lock_guard lock(State().mutex);
    if (State().processorCount) return *State().processorCount;
  }
  const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  if (online < 1) return 1;
  return online > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                  : static_cast<int>(online);
}

int SystemInfo::systemMemorySize() {
  {
    std::lock_guard lock(State().mutex);
    if (State().systemMemorySize) return *State().systemMemorySize;
  }
  if (auto mb = MemoryFromProc()) return *mb;
  return MemoryFromSysconf();
}

int SystemInfo::graphicsMemorySize() { return graphicsDevice().memorySize; }
int SystemInfo::graphicsDeviceVendorID() { return graphicsDevice().vendorID; }
int SystemInfo::graphicsDeviceID() { return graphicsDevice().deviceID; }
std::string SystemInfo::graphicsDeviceName() { return graphicsDevice().name; }
std::string SystemInfo::graphicsDeviceVendor() { return graphicsDevice().vendor; }
std::string SystemInfo::graphicsDeviceVersion() { return graphicsDevice().version; }

void SystemInfo::SetProcessorCount(std::optional<int> count) {
  std::lock_guard lock(State().mutex);
  State().processorCount = count;
}

void SystemInfo::SetSystemMemorySize(std::optional<int> megabytes) {
  std::lock_guard lock(State().mutex);
  State().systemMemorySize = megabytes;
}

void SystemInfo::SetGraphicsDevice(GraphicsDevice device) {
  std::lock_guard lock(State().mutex);
  State().graphics = std::move(device);
}

// Takes no lock itself, because SetGraphicsDevice locks the same non-recursive mutex.
void SystemInfo::ResetGraphicsDevice() { SetGraphicsDevice(GraphicsDevice{}); }

SystemInfo::GraphicsDevice SystemInfo::graphicsDevice() {
  // Returns a copy made under the lock; values read through separate getters may come from
  // different devices if a setter runs in between.
  std::lock_guard lock(State().mutex);
  return State().graphics;
}

std::optional<int> SystemInfo::MemTotalMegabytes(std::string_view meminfo) {
  constexpr std::string_view kKey = "MemTotal:";
  std::size_t at = 0;
  while (at < meminfo.size()) {
    std::size_t end = meminfo.find('\n', at);
    if (end == std::string_view::npos) end = meminfo.size();
    std::string_view line = meminfo.substr(at, end - at);
    at = end + 1;
    if (!line.starts_with(kKey)) continue;
    line.remove_prefix(kKey.size());
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    std::uint64_t kb = 0;
    const auto parsed = std::from_chars(line.data(), line.data() + line.size(), kb);
    // A number too large for 64 bits or a line with no digits is reported as no answer, which
    // sends systemMemorySize on to sysconf.
    if (parsed.ec != std::errc{} || parsed.ptr == line.data()) return std::nullopt;
    std::string_view unit(parsed.ptr, static_cast<std::size_t>(line.data() + line.size() - parsed.ptr));
    while (!unit.empty() && (unit.front() == ' ' || unit.front() == '\t')) unit.remove_prefix(1);
    while (!unit.empty() && (unit.back() == ' ' || unit.back() == '\r')) unit.remove_suffix(1);
    if (unit != "kB") return std::nullopt;
    return SaturatedMegabytes(kb, 1024);
  }
  return std::nullopt;
}

}  // namespace vexora
