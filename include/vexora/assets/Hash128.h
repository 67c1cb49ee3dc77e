#pragma once
// A 128-bit value identifying one version of a bundle (its content digest).
// The text form is 32 lower-case hexadecimal digits, the 16 bytes in order;
// for an MD5 digest it is the same text that md5sum prints.
//
// The all-zero value is "no hash": isValid() is false, and a bundle request
// given it does not use the bundle cache.

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vexora {

class Hash128 {
 public:
  using Bytes = std::array<std::uint8_t, 16>;

  constexpr Hash128() = default;
  constexpr explicit Hash128(const Bytes& bytes) : bytes_(bytes) {}

  // Exactly 32 hexadecimal digits, either case; absent for anything else.
  static std::optional<Hash128> TryParse(std::string_view text);
  // As TryParse, with the zero hash for text that is not 32 hex digits.
  static Hash128 Parse(std::string_view text);

  bool isValid() const;
  const Bytes& bytes() const { return bytes_; }
  std::string ToString() const;

  friend bool operator==(const Hash128&, const Hash128&) = default;
  friend std::strong_ordering operator<=>(const Hash128&, const Hash128&) = default;

 private:
  Bytes bytes_{};
};

}  // namespace vexora

template <>
struct std::hash<vexora::Hash128> {
  std::size_t operator()(const vexora::Hash128& h) const noexcept {
    std::size_t value = 0;
    for (std::uint8_t b : h.bytes()) value = value * 131 + b;
    return value;
  }
};
