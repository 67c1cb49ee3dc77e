/*
 * Computes a file's CRC-32 on its own thread by mapping the file into memory and running Crc32
 * over it; any failure to open or map it gives an absent value.
 */
#include "assets/detail/FileCrc.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <span>

#include "assets/detail/Crc32.h"

namespace vexora::detail {
namespace {

std::optional<std::uint32_t> FileCrc(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  // Only a regular file has a size that can be mapped, so folders and devices count as unreadable.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  const auto length = static_cast<std::size_t>(info.st_size);
  // mmap refuses a length of 0; an empty file has the CRC 0.
  if (length == 0) {
    ::close(fd);
    return Crc32({});
  }
  void* mapped = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  ::close(fd);
  if (mapped == MAP_FAILED) return std::nullopt;
  std::uint32_t crc = Crc32(std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(mapped), length));
  ::munmap(mapped, length);
  return crc;
}

}  // namespace

std::future<std::optional<std::uint32_t>> FileCrcAsync(std::filesystem::path path) {
  // The thread owns its copy of the path. Destroying the returned future waits for the thread to
  // finish.
  return std::async(std::launch::async, [path = std::move(path)] { return FileCrc(path); });
}

}  // namespace vexora::detail
