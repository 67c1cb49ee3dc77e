/*
 * Generates Ed25519 key pairs, derives public keys, and signs and verifies data through OpenSSL's
 * EVP interface. Keys come in and go out as raw bytes and exist as EVP_PKEY objects for one call,
 * with unique_ptr deleters freeing them on every return path. Sign and Verify both work on the
 * domain text followed by the data. Failures give nullopt, or false from Verify.
 */
#include "vexora/codec/Ed25519.h"

#include <openssl/evp.h>

#include <memory>

#include "vexora/core/BuildSettings.h"

namespace vexora {
namespace {

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Context = std::unique_ptr<EVP_MD_CTX, ContextFree>;

// Sign and Verify must build identical bytes here. Changing the order or adding a separator would
// make existing signatures fail.
std::vector<std::uint8_t> Message(std::string_view domain, std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> message(domain.begin(), domain.end());
  message.insert(message.end(), bytes.begin(), bytes.end());
  return message;
}

// A wrong length gives an empty key, just like a failure inside OpenSSL, so callers need a single
// null test.
Key PrivateKey(std::span<const std::uint8_t> raw) {
  if (raw.size() != Ed25519::kPrivateKeySize) return nullptr;
  return Key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, raw.data(), raw.size()));
}

}  // namespace

std::optional<Ed25519::KeyPair> Ed25519::GenerateKeyPair() {
  Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
  KeyPair pair;
  pair.privateKey.resize(kPrivateKeySize);
  pair.publicKey.resize(kPublicKeySize);
  // OpenSSL reads these as the buffer capacity and writes back the length it used, so they are set
  // before the calls and compared afterwards.
  std::size_t private_size = kPrivateKeySize;
  std::size_t public_size = kPublicKeySize;
  if (!key || EVP_PKEY_get_raw_private_key(key.get(), pair.privateKey.data(), &private_size) != 1 ||
      EVP_PKEY_get_raw_public_key(key.get(), pair.publicKey.data(), &public_size) != 1 ||
      private_size != kPrivateKeySize || public_size != kPublicKeySize)
    return std::nullopt;
  return pair;
}

std::optional<std::vector<std::uint8_t>> Ed25519::PublicKeyOf(std::span<const std::uint8_t> privateKey) {
  Key key = PrivateKey(privateKey);
  std::vector<std::uint8_t> out(kPublicKeySize);
  std::size_t size = out.size();
  if (!key || EVP_PKEY_get_raw_public_key(key.get(), out.data(), &size) != 1 || size != kPublicKeySize)
    return std::nullopt;
  return out;
}

std::optional<std::vector<std::uint8_t>> Ed25519::Sign(std::span<const std::uint8_t> privateKey,
                                                       std::string_view domain, std::span<const std::uint8_t> bytes) {
  Key key = PrivateKey(privateKey);
  Context ctx(EVP_MD_CTX_new());
  std::vector<std::uint8_t> message = Message(domain, bytes);
  std::vector<std::uint8_t> signature(kSignatureSize);
  std::size_t size = signature.size();
  // The tests run left to right, so a null key or context is never passed on. No digest is named
  // because Ed25519 does its own hashing, and for the same reason the message is signed in one
  // call and not in updates.
  if (!key || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
      EVP_DigestSign(ctx.get(), signature.data(), &size, message.data(), message.size()) != 1 ||
      size != kSignatureSize)
    return std::nullopt;
  return signature;
}

bool Ed25519::Verify(std::span<const std::uint8_t> publicKey, std::string_view domain,
                     std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> signature) {
  // The lengths are settled first, so the key and signature handed on below have their full fixed
  // size.
  if (publicKey.size() != kPublicKeySize || signature.size() != kSignatureSize) return false;
  // OpenSSL verifies cofactorless and takes small-order keys, under which
  // forged signatures (all zeros among them) pass.
  if (BuildSettings::IsSmallOrderSigningKey(publicKey)) return false;
  Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey.data(), publicKey.size()));
  Context ctx(EVP_MD_CTX_new());
  if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
  std::vector<std::uint8_t> message = Message(domain, bytes);
  // Only 1 means a valid signature. A mismatch gives 0 and other errors can be negative, which a
  // plain conversion to bool would accept.
  return EVP_DigestVerify(ctx.get(), signature.data(), signature.size(), message.data(), message.size()) == 1;
}

}  // namespace vexora
