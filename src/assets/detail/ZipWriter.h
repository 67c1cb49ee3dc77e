#pragma once
// Writes a ZIP archive to memory with libzip. The output depends only on the
// entries: they are written in the given order with a fixed time stamp
// (1980-01-01 00:00, the earliest ZIP date) and fixed Unix attributes, so the
// same entries give the same bytes on every run.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vexora::detail {

struct ZipEntry {
  std::string name;
  std::vector<std::uint8_t> data;
  bool compress = true;  // deflate; false stores the bytes as they are
};

// Absent, with libzip's reason in *error, when libzip fails.
std::optional<std::vector<std::uint8_t>> WriteZip(const std::vector<ZipEntry>& entries, std::string* error);

}  // namespace vexora::detail
