/*
 * Computes MD5 digests with OpenSSL's one-shot call; the text overload hashes the string's raw
 * bytes.
 */
#include "vexora/codec/Md5.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include "vexora/core/Logger.h"

namespace vexora {

std::optional<Md5::Digest> Md5::Hash(std::span<const std::uint8_t> data) {
  Digest digest{};
  unsigned int size = 0;
  if (EVP_Digest(data.data(), data.size(), digest.data(), &size, EVP_md5(), nullptr) != 1 ||
      size != digest.size()) {
    // Empties OpenSSL's error queue for this thread, so that later OpenSSL users do not mistake
    // this failure for their own.
    ERR_clear_error();
    Logger::Error("MD5 failed: the crypto library cannot compute it");
    return std::nullopt;
  }
  return digest;
}

std::optional<Md5::Digest> Md5::Hash(std::string_view text) {
  return Hash(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace vexora
