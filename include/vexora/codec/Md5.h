#pragma once
// MD5 digest (RFC 1321). Thread-safe. MD5 is used for checksums and names,
// never for security.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vexora {

class Md5 {
 public:
  using Digest = std::array<std::uint8_t, 16>;

  // Absent only when the platform's crypto library cannot compute MD5
  // (logged at error level).
  static std::optional<Digest> Hash(std::span<const std::uint8_t> data);
  // The digest of the text's bytes as they are (UTF-8 in this code base).
  static std::optional<Digest> Hash(std::string_view text);
};

}  // namespace vexora
