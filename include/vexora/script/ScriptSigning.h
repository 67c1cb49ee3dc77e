#pragma once
// Signed hot-update content: the content build signs, the client verifies
// before anything of it is used. Downloaded code never runs unchecked.
//
// Keys are raw Ed25519 keys (RFC 8032): a 32-byte private key and its
// 32-byte public key. The public key is the build setting
// "ScriptSigningPublicKey" (64 hex digits); the private key stays with the
// content build.
//
// Format: a detached signature. Beside each signed asset "<name>" of the
// scripts bundle lies the asset "<name>.sig" (SignatureAssetName), holding
// exactly the 64 bytes of the Ed25519 signature over a domain text followed
// by the asset's bytes exactly as stored:
//   hot-update assembly  "vexora/script-assembly/v1\n" + bytes
//   metadata image       "vexora/metadata-image/v1\n" + bytes
// The domain text keeps a signature made for one kind of asset from being
// accepted for the other. Nothing is normalised before signing (a byte-order
// mark or a line ending is part of the signed bytes).
//
// Thread-safe. Key bytes are never logged.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vexora/codec/Ed25519.h"

namespace vexora {

class ScriptSigning {
 public:
  static constexpr std::size_t kPrivateKeySize = Ed25519::kPrivateKeySize;
  static constexpr std::size_t kPublicKeySize = Ed25519::kPublicKeySize;
  static constexpr std::size_t kSignatureSize = Ed25519::kSignatureSize;
  static constexpr std::string_view kSignatureSuffix = ".sig";

  using KeyPair = Ed25519::KeyPair;

  // A fresh key pair; absent (logged) only when the crypto library fails.
  static std::optional<KeyPair> GenerateKeyPair();
  // The public key of a private key; absent (logged) for a malformed one.
  static std::optional<std::vector<std::uint8_t>> PublicKeyOf(std::span<const std::uint8_t> privateKey);

  // The 64-byte signature; absent, with one error line, for a private key
  // of the wrong size or a failure of the crypto library.
  static std::optional<std::vector<std::uint8_t>> SignAssembly(std::span<const std::uint8_t> privateKey,
                                                                std::span<const std::uint8_t> bytes);
  static std::optional<std::vector<std::uint8_t>> SignMetadataImage(std::span<const std::uint8_t> privateKey,
                                                                     std::span<const std::uint8_t> bytes);

  // True only for a well-formed public key that is not a small-order point
  // (BuildSettings::IsSmallOrderSigningKey) and a signature made by its
  // private key over exactly these bytes, for this kind of asset. Logs
  // nothing: the caller reports a refusal.
  static bool VerifyAssembly(std::span<const std::uint8_t> publicKey, std::span<const std::uint8_t> bytes,
                             std::span<const std::uint8_t> signature);
  static bool VerifyMetadataImage(std::span<const std::uint8_t> publicKey, std::span<const std::uint8_t> bytes,
                                  std::span<const std::uint8_t> signature);

  // "<assetName>.sig".
  static std::string SignatureAssetName(std::string_view assetName);
};

}  // namespace vexora
