// Module "codec": the byte and cipher helpers. Bytes are script strings.
//
//   Des.Encrypt(plain, key, iv), Des.Decrypt(cipher, key, iv) -> bytes or nil
//   DESHelper.DesEncrypt(text) -> text; DESHelper.DesDecrypt(text) -> text or nil
//   Base64.Encode(bytes) -> text; Base64.Decode(text) -> bytes or nil
//   Md5.Hash(bytes) -> 16 bytes or nil
//   Hex.Encode(bytes) -> text; Hex.Decode(text) -> bytes or nil
//   ByteOrder.IntoBytesBigEnd(n) -> 4 bytes; ByteOrder.BytesToIntBigEnd(bytes) -> n or nil
//   UtilsExtend: IntoBytesBigEnd, BytesToIntBigEnd, IntToBytesLittEnd,
//     BytesToIntLittEnd, IntToBytes, BytesToInt, SingleToInt32Bits,
//     Int32BitsToSingle, ToBase64, Base64ToBytes, ByesToHex, MD5Encrypt,
//     EncryptFromBytes, DecryptFromBytes
// An operation that throws in C++ raises the same message as a script error.

#include "vexora/codec/CodecBindings.h"

#include <array>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "vexora/codec/Base64.h"
#include "vexora/codec/ByteOrder.h"
#include "vexora/codec/DESHelper.h"
#include "vexora/codec/Des.h"
#include "vexora/codec/Hex.h"
#include "vexora/codec/Md5.h"
#include "vexora/codec/UtilsExtendData.h"
#include "vexora/core/BindingModule.h"
#include "vexora/core/Engine.h"

namespace vexora {
namespace {

using Bytes = std::span<const std::uint8_t>;
using MaybeBytes = std::optional<std::vector<std::uint8_t>>;
using Int4 = std::array<std::uint8_t, 4>;

void RequireEngine() {
  // The key and IV come from the build settings.
  if (!Engine::TryCurrent()) throw std::runtime_error("no engine is running");
}

std::string HelperEncrypt(std::string_view text) {
  RequireEngine();
  return DESHelper::DesEncrypt(text);
}
std::optional<std::string> HelperDecrypt(std::string_view text) {
  RequireEngine();
  return DESHelper::DesDecrypt(text);
}

MaybeBytes DesEncrypt(Bytes d, Bytes k, Bytes i) { return Des::Encrypt(d, k, i); }
MaybeBytes DesDecrypt(Bytes d, Bytes k, Bytes i) { return Des::Decrypt(d, k, i); }
MaybeBytes DataEncrypt(Bytes d, Bytes k, Bytes i) { return UtilsExtend::EncryptFromBytes(d, k, i); }
MaybeBytes DataDecrypt(Bytes d, Bytes k, Bytes i) { return UtilsExtend::DecryptFromBytes(d, k, i); }
std::string Base64Encode(Bytes b) { return Base64::Encode(b); }
MaybeBytes Base64Decode(std::string_view t) { return Base64::Decode(t); }
std::optional<Md5::Digest> Md5Hash(Bytes b) { return Md5::Hash(b); }
std::string HexEncode(Bytes b) { return Hex::Encode(b); }
MaybeBytes HexDecode(std::string_view t) { return Hex::Decode(t); }

Int4 Order(std::int32_t v) { return ByteOrder::IntoBytesBigEnd(v); }
std::optional<std::int32_t> FromOrder(Bytes b) { return ByteOrder::BytesToIntBigEnd(b); }
Int4 BigEnd(std::int32_t v) { return UtilsExtend::IntoBytesBigEnd(v); }
Int4 LittEnd(std::int32_t v) { return UtilsExtend::IntToBytesLittEnd(v); }
Int4 Plain(std::int32_t v) { return UtilsExtend::IntToBytes(v); }
std::int32_t FromBigEnd(Bytes b) { return UtilsExtend::BytesToIntBigEnd(b); }
std::int32_t FromLittEnd(Bytes b) { return UtilsExtend::BytesToIntLittEnd(b); }
std::int32_t FromPlain(Bytes b) { return UtilsExtend::BytesToInt(b); }
std::int32_t SingleBits(float v) { return UtilsExtend::SingleToInt32Bits(v); }
float BitsSingle(std::int32_t v) { return UtilsExtend::Int32BitsToSingle(v); }
std::string ToBase64(Bytes b) { return UtilsExtend::ToBase64(b); }
std::vector<std::uint8_t> Base64ToBytes(std::string_view t) { return UtilsExtend::Base64ToBytes(t); }
std::string ByesToHex(std::optional<Bytes> b) { return b ? UtilsExtend::ByesToHex(*b) : std::string(); }
std::string MD5Encrypt(std::string_view t) { return UtilsExtend::MD5Encrypt(t); }

void Declare(BindingModule& module) {
  module.Class("Des").Function<&DesEncrypt>("Encrypt").Function<&DesDecrypt>("Decrypt");
  module.Class("DESHelper").Function<&HelperEncrypt>("DesEncrypt").Function<&HelperDecrypt>("DesDecrypt");
  module.Class("Base64").Function<&Base64Encode>("Encode").Function<&Base64Decode>("Decode");
  module.Class("Md5").Function<&Md5Hash>("Hash");
  module.Class("Hex").Function<&HexEncode>("Encode").Function<&HexDecode>("Decode");
  module.Class("ByteOrder").Function<&Order>("IntoBytesBigEnd").Function<&FromOrder>("BytesToIntBigEnd");
  module.Class("UtilsExtend")
      .Function<&BigEnd>("IntoBytesBigEnd")
      .Function<&FromBigEnd>("BytesToIntBigEnd")
      .Function<&LittEnd>("IntToBytesLittEnd")
      .Function<&FromLittEnd>("BytesToIntLittEnd")
      .Function<&Plain>("IntToBytes")
      .Function<&FromPlain>("BytesToInt")
      .Function<&SingleBits>("SingleToInt32Bits")
      .Function<&BitsSingle>("Int32BitsToSingle")
      .Function<&ToBase64>("ToBase64")
      .Function<&Base64ToBytes>("Base64ToBytes")
      .Function<&ByesToHex>("ByesToHex")
      .Function<&MD5Encrypt>("MD5Encrypt")
      .Function<&DataEncrypt>("EncryptFromBytes")
      .Function<&DataDecrypt>("DecryptFromBytes");
}

}  // namespace

void RegisterCodecBindings() { BindingRegistry::Register("codec", 1, &Declare); }

}  // namespace vexora
