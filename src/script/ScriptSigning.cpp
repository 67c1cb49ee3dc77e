#include "vexora/script/ScriptSigning.h"

#include <openssl/evp.h>

#include <memory>

#include "vexora/core/BuildSettings.h"
#include "vexora/core/Logger.h"

namespace vexora {
namespace {

constexpr std::string_view kAssemblyDomain = "vexora/script-assembly/v1\n";
constexpr std::string_view kImageDomain = "vexora/metadata-image/v1\n";

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Context = std::unique_ptr<EVP_MD_CTX, ContextFree>;

std::vector<std::uint8_t> Message(std::string_view domain, std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> message(domain.begin(), domain.end());
  message.insert(message.end(), bytes.begin(), bytes.end());
  return message;
}

Key PrivateKey(std::span<const std::uint8_t> raw) {
  if (raw.size() != ScriptSigning::kPrivateKeySize) return nullptr;
  return Key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, raw.data(), raw.size()));
}

std::optional<std::vector<std::uint8_t>> Sign(std::string_view domain, std::span<const std::uint8_t> private_key,
                                              std::span<const std::uint8_t> bytes) {
  if (private_key.size() != ScriptSigning::kPrivateKeySize) {
    Logger::Error("script signing: the private key must be 32 bytes");
    return std::nullopt;
  }
  Key key = PrivateKey(private_key);
  Context ctx(EVP_MD_CTX_new());
  std::vector<std::uint8_t> message = Message(domain, bytes);
  std::vector<std::uint8_t> signature(ScriptSigning::kSignatureSize);
  std::size_t size = signature.size();
  if (!key || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
      EVP_DigestSign(ctx.get(), signature.data(), &size, message.data(), message.size()) != 1 ||
      size != ScriptSigning::kSignatureSize) {
    Logger::Error("script signing: Ed25519 signing failed");
    return std::nullopt;
  }
  return signature;
}

bool Verify(std::string_view domain, std::span<const std::uint8_t> public_key, std::span<const std::uint8_t> bytes,
            std::span<const std::uint8_t> signature) {
  if (public_key.size() != ScriptSigning::kPublicKeySize || signature.size() != ScriptSigning::kSignatureSize)
    return false;
  // OpenSSL verifies cofactorless and takes small-order keys, under which
  // forged signatures (all zeros among them) pass.
  if (BuildSettings::IsSmallOrderSigningKey(public_key)) return false;
  Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, public_key.data(), public_key.size()));
  Context ctx(EVP_MD_CTX_new());
  if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
  std::vector<std::uint8_t> message = Message(domain, bytes);
  return EVP_DigestVerify(ctx.get(), signature.data(), signature.size(), message.data(), message.size()) == 1;
}

}  // namespace

std::optional<ScriptSigning::KeyPair> ScriptSigning::GenerateKeyPair() {
  Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
  KeyPair pair;
  pair.privateKey.resize(kPrivateKeySize);
  pair.publicKey.resize(kPublicKeySize);
  std::size_t private_size = kPrivateKeySize;
  std::size_t public_size = kPublicKeySize;
  if (!key || EVP_PKEY_get_raw_private_key(key.get(), pair.privateKey.data(), &private_size) != 1 ||
      EVP_PKEY_get_raw_public_key(key.get(), pair.publicKey.data(), &public_size) != 1 ||
      private_size != kPrivateKeySize || public_size != kPublicKeySize) {
    Logger::Error("script signing: cannot generate an Ed25519 key pair");
    return std::nullopt;
  }
  return pair;
}

std::optional<std::vector<std::uint8_t>> ScriptSigning::PublicKeyOf(std::span<const std::uint8_t> privateKey) {
  Key key = PrivateKey(privateKey);
  std::vector<std::uint8_t> out(kPublicKeySize);
  std::size_t size = out.size();
  if (!key || EVP_PKEY_get_raw_public_key(key.get(), out.data(), &size) != 1 || size != kPublicKeySize) {
    Logger::Error("script signing: the private key is not a 32-byte Ed25519 key");
    return std::nullopt;
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> ScriptSigning::SignAssembly(std::span<const std::uint8_t> privateKey,
                                                                      std::span<const std::uint8_t> bytes) {
  return Sign(kAssemblyDomain, privateKey, bytes);
}

std::optional<std::vector<std::uint8_t>> ScriptSigning::SignMetadataImage(std::span<const std::uint8_t> privateKey,
                                                                           std::span<const std::uint8_t> bytes) {
  return Sign(kImageDomain, privateKey, bytes);
}

bool ScriptSigning::VerifyAssembly(std::span<const std::uint8_t> publicKey, std::span<const std::uint8_t> bytes,
                                   std::span<const std::uint8_t> signature) {
  return Verify(kAssemblyDomain, publicKey, bytes, signature);
}

bool ScriptSigning::VerifyMetadataImage(std::span<const std::uint8_t> publicKey, std::span<const std::uint8_t> bytes,
                                        std::span<const std::uint8_t> signature) {
  return Verify(kImageDomain, publicKey, bytes, signature);
}

std::string ScriptSigning::SignatureAssetName(std::string_view assetName) {
  return std::string(assetName) + std::string(kSignatureSuffix);
}

}  // namespace vexora
