/*
 * Loops over write(), moving past the bytes each call took; a size of 0 succeeds without any call.
 */
#include "assets/detail/WriteAll.h"

#include <unistd.h>

#include <cerrno>

namespace vexora::detail {

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace vexora::detail
