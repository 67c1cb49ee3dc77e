/*
 * Free functions that pass byte spans and text on to the codec classes and adapt how failure is
 * reported. Short integer input and bad Base64 throw, a failed MD5 gives an empty string, and the
 * DES pair hands back the optional it received. Nothing is kept between calls.
 */
#include "vexora/codec/UtilsExtendData.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "vexora/codec/Base64.h"
#include "vexora/codec/Des.h"
#include "vexora/codec/Hex.h"
#include "vexora/codec/Md5.h"
#include "vexora/codec/Utf8.h"

namespace vexora::UtilsExtend {

std::int32_t BytesToIntBigEnd(std::span<const std::uint8_t> data) {
  // The load below receives only a pointer, so the length has to be checked here; bytes after the
  // fourth are not an error.
  if (data.size() < 4) throw std::out_of_range("BytesToIntBigEnd needs 4 bytes, got " + std::to_string(data.size()));
  return ByteOrder::LoadInt32(data.data());
}

std::string ToBase64(std::span<const std::uint8_t> bys) { return Base64::Encode(bys); }

std::vector<std::uint8_t> Base64ToBytes(std::string_view base64String) {
  std::optional<std::vector<std::uint8_t>> bytes = Base64::Decode(base64String);
  if (!bytes) throw std::invalid_argument("Base64ToBytes: the text is not valid Base64");
  // The explicit move takes the vector out of the optional; returning *bytes alone would copy it.
  return std::move(*bytes);
}

std::string ByesToHex(std::span<const std::uint8_t> by) { return Hex::Encode(by); }

std::string MD5Encrypt(std::string_view strText) {
  std::optional<Md5::Digest> digest = Md5::Hash(strText);
  return digest ? Utf8::Decode(*digest) : std::string();
}

std::optional<std::vector<std::uint8_t>> EncryptFromBytes(std::span<const std::uint8_t> cryptBytes,
                                                          std::span<const std::uint8_t> tmpkey,
                                                          std::span<const std::uint8_t> tmpiv) {
  return Des::Encrypt(cryptBytes, tmpkey, tmpiv);
}

std::optional<std::vector<std::uint8_t>> DecryptFromBytes(std::span<const std::uint8_t> cryptBytes,
                                                          std::span<const std::uint8_t> tmpkey,
                                                          std::span<const std::uint8_t> tmpiv) {
  return Des::Decrypt(cryptBytes, tmpkey, tmpiv);
}

}  // namespace vexora::UtilsExtend
