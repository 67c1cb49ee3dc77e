/*
 * Computes a SHA-256 digest with one OpenSSL call and returns no value if it fails.
 */
#include "vexora/codec/Sha256.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include "vexora/core/Logger.h"

namespace vexora {

std::optional<Sha256::Digest> Sha256::Hash(std::span<const std::uint8_t> data) {
  Digest digest{};
  unsigned int size = 0;
  if (EVP_Digest(data.data(), data.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1 ||
      size != digest.size()) {
    // Empties this thread's error queue, so a later OpenSSL failure isn't explained by this one.
    ERR_clear_error();
    Logger::Error("SHA-256 failed: the crypto library cannot compute it");
    return std::nullopt;
  }
  return digest;
}

}  // namespace vexora
