#pragma once
// DES (FIPS 46-3) in CBC mode with PKCS #7 padding: the network's payload
// cipher and the data helpers' byte cipher.
//
// Every call is independent: it starts from the given IV and keeps no
// chaining state. Thread-safe; the network threads decrypt concurrently.
// Single DES is a legacy algorithm in OpenSSL 3: it is loaded once, on first
// use, into a context private to this class. If it cannot be loaded, every
// call fails (absent, with the reason logged) and nothing crashes.
//
// Failures (wrong key or IV size, a ciphertext that is empty or not a
// multiple of 8 bytes, bad padding, cipher unavailable) return absent and
// write one line at error level. Key and IV bytes are never logged.
// PKCS #7 padding is no integrity check: a wrong key passes it about one
// time in 256 and yields garbage.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vexora {

class Des {
 public:
  static constexpr std::size_t kKeySize = 8;
  static constexpr std::size_t kIvSize = 8;
  static constexpr std::size_t kBlockSize = 8;

  // The ciphertext of `plain`: a non-zero multiple of 8 bytes (an empty
  // plaintext gives one block of padding).
  static std::optional<std::vector<std::uint8_t>> Encrypt(std::span<const std::uint8_t> plain,
                                                          std::span<const std::uint8_t> key,
                                                          std::span<const std::uint8_t> iv);

  // The plaintext of `cipher`, padding removed (possibly empty).
  static std::optional<std::vector<std::uint8_t>> Decrypt(std::span<const std::uint8_t> cipher,
                                                          std::span<const std::uint8_t> key,
                                                          std::span<const std::uint8_t> iv);

  // Loads the cipher if that has not happened yet. False when it cannot be
  // used; the reason is then logged at error level. For a start-up check.
  static bool Available();
};

}  // namespace vexora
