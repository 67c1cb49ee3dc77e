#pragma once
// Ed25519 signatures (RFC 8032) over raw keys: a 32-byte private key and its
// 32-byte public key, 64-byte signatures. What is signed, and the domain
// text that keeps one kind of signed content apart from another, is the
// caller's (see ScriptSigning, ContentSignature).
//
// Thread-safe. Key bytes are never logged.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vexora {

class Ed25519 {
 public:
  static constexpr std::size_t kPrivateKeySize = 32;
  static constexpr std::size_t kPublicKeySize = 32;
  static constexpr std::size_t kSignatureSize = 64;

  struct KeyPair {
    std::vector<std::uint8_t> privateKey;
    std::vector<std::uint8_t> publicKey;
  };

  // Absent only when the crypto library fails (no log line: the caller
  // reports it in its own words).
  static std::optional<KeyPair> GenerateKeyPair();
  // Absent for a private key that is not 32 bytes of an Ed25519 key.
  static std::optional<std::vector<std::uint8_t>> PublicKeyOf(std::span<const std::uint8_t> privateKey);

  // The signature over `domain` followed by `bytes`; absent for a private
  // key of the wrong size or a failure of the crypto library.
  static std::optional<std::vector<std::uint8_t>> Sign(std::span<const std::uint8_t> privateKey,
                                                       std::string_view domain, std::span<const std::uint8_t> bytes);
  // True only for a well-formed public key that is not a small-order point
  // (BuildSettings::IsSmallOrderSigningKey) and a signature made by its
  // private key over exactly `domain` followed by `bytes`.
  static bool Verify(std::span<const std::uint8_t> publicKey, std::string_view domain,
                     std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> signature);
};

}  // namespace vexora
