#pragma once
// The CRC-32 of a whole file, taken on a thread of its own so that checking
// a cached bundle costs the main thread nothing.

#include <cstdint>
#include <filesystem>
#include <future>
#include <optional>

namespace vexora::detail {

// Absent when the file cannot be read.
std::future<std::optional<std::uint32_t>> FileCrcAsync(std::filesystem::path path);

}  // namespace vexora::detail
