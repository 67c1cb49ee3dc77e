#pragma once
// Writes every byte to a file descriptor, going on after short writes and
// interruptions. False (errno set) on the first failure.

#include <cstddef>
#include <cstdint>

namespace vexora::detail {

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size);

}  // namespace vexora::detail
