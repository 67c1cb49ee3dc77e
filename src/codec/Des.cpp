/*
 * Encrypts and decrypts through one shared DesCipher, where a flag picks the direction and the
 * result of Run, nullopt included, is passed on unchanged. Available tells whether that cipher is
 * usable.
 */
#include "vexora/codec/Des.h"

#include "codec/detail/DesCipher.h"
#include "vexora/core/Logger.h"

namespace vexora {

std::optional<std::vector<std::uint8_t>> Des::Encrypt(std::span<const std::uint8_t> plain,
                                                      std::span<const std::uint8_t> key,
                                                      std::span<const std::uint8_t> iv) {
  return detail::DesCipher::Shared().Run(true, plain, key, iv);
}

std::optional<std::vector<std::uint8_t>> Des::Decrypt(std::span<const std::uint8_t> cipher,
                                                      std::span<const std::uint8_t> key,
                                                      std::span<const std::uint8_t> iv) {
  return detail::DesCipher::Shared().Run(false, cipher, key, iv);
}

bool Des::Available() {
  const detail::DesCipher& shared = detail::DesCipher::Shared();
  // Logs the reason on each call while the cipher is not usable, so polling this repeats the
  // message.
  if (!shared.ok()) Logger::Error(shared.error());
  return shared.ok();
}

}  // namespace vexora
