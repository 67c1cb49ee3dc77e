#pragma once
// SHA-256 digest (FIPS 180-4), for content integrity. Thread-safe.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace vexora {

class Sha256 {
 public:
  using Digest = std::array<std::uint8_t, 32>;

  // Absent only when the platform's crypto library cannot compute it
  // (logged at error level).
  static std::optional<Digest> Hash(std::span<const std::uint8_t> data);
};

}  // namespace vexora
