/*
 * Decrypts a byte sequence with DES under the key and initialisation vector passed in, handing on
 * the decryptor's optional result unchanged, so callers must test it.
 */
#include "vexora/net/WireFormat.h"

#include "vexora/codec/Des.h"

namespace vexora {

std::optional<std::vector<std::uint8_t>> WireFormat::DecryptFromBytes(std::span<const std::uint8_t> cryptBytes,
                                                                      std::span<const std::uint8_t> tmpkey,
                                                                      std::span<const std::uint8_t> tmpiv) {
  // Des logs the failure itself, once.
  return Des::Decrypt(cryptBytes, tmpkey, tmpiv);
}

}  // namespace vexora
