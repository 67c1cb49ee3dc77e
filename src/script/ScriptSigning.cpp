/*
 * Signs and verifies script assemblies and metadata images with Ed25519, and names the asset that
 * carries a signature. Both signing calls share one helper that checks the key size, and every
 * operation passes a domain string that tells the two kinds of content apart. Failures to sign or
 * to make keys are logged and returned as an empty optional.
 */
#include "vexora/script/ScriptSigning.h"

#include "vexora/codec/Ed25519.h"
#include "vexora/core/Logger.h"

namespace vexora {
namespace {

// Signing and verifying must use the same domain. Changing either string makes signatures issued
// under the old one fail to verify.
constexpr std::string_view kAssemblyDomain = "vexora/script-assembly/v1\n";
constexpr std::string_view kImageDomain = "vexora/metadata-image/v1\n";

std::optional<std::vector<std::uint8_t>> Sign(std::string_view domain, std::span<const std::uint8_t> private_key,
                                              std::span<const std::uint8_t> bytes) {
  // Checked up front so that a key of the wrong length gets its own message instead of the general
  // signing failure.
  if (private_key.size() != ScriptSigning::kPrivateKeySize) {
    Logger::Error("script signing: the private key must be 32 bytes");
    return std::nullopt;
  }
  auto signature = Ed25519::Sign(private_key, domain, bytes);
  if (!signature) Logger::Error("script signing: Ed25519 signing failed");
  return signature;
}

}  // namespace

std::optional<ScriptSigning::KeyPair> ScriptSigning::GenerateKeyPair() {
  std::optional<KeyPair> pair = Ed25519::GenerateKeyPair();
  if (!pair) Logger::Error("script signing: cannot generate an Ed25519 key pair");
  return pair;
}

std::optional<std::vector<std::uint8_t>> ScriptSigning::PublicKeyOf(std::span<const std::uint8_t> privateKey) {
  auto key = Ed25519::PublicKeyOf(privateKey);
  if (!key) Logger::Error("script signing: the private key is not a 32-byte Ed25519 key");
  return key;
}

std::optional<std::vector<std::uint8_t>> ScriptSigning::SignAssembly(std::span<const std::uint8_t> privateKey,
                                                                      std::span<const std::uint8_t> bytes) {
  return Sign(kAssemblyDomain, privateKey, bytes);
}

std::optional<std::vector<std::uint8_t>> ScriptSigning::SignMetadataImage(std::span<const std::uint8_t> privateKey,
                                                                           std::span<const std::uint8_t> bytes) {
  return Sign(kImageDomain, privateKey, bytes);
}

// A mismatch is returned as false without a log entry, so reporting it is up to the caller. The
// same holds for VerifyMetadataImage.
bool ScriptSigning::VerifyAssembly(std::span<const std::uint8_t> publicKey, std::span<const std::uint8_t> bytes,
                                   std::span<const std::uint8_t> signature) {
  return Ed25519::Verify(publicKey, kAssemblyDomain, bytes, signature);
}

bool ScriptSigning::VerifyMetadataImage(std::span<const std::uint8_t> publicKey, std::span<const std::uint8_t> bytes,
                                        std::span<const std::uint8_t> signature) {
  return Ed25519::Verify(publicKey, kImageDomain, bytes, signature);
}

// Pure string work: the suffix is appended to the full name, extension included, and no asset is
// looked up.
std::string ScriptSigning::SignatureAssetName(std::string_view assetName) {
  return std::string(assetName) + std::string(kSignatureSuffix);
}

}  // namespace vexora
