// Module "codec": the byte and cipher helpers. Bytes are Lua strings.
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

#include <array>
#include <string>

#include "script/detail/BuiltinBindings.h"
#include "script/detail/LuaSupport.h"
#include "vexora/codec/Base64.h"
#include "vexora/codec/ByteOrder.h"
#include "vexora/codec/DESHelper.h"
#include "vexora/codec/Des.h"
#include "vexora/codec/Hex.h"
#include "vexora/codec/Md5.h"
#include "vexora/codec/UtilsExtendData.h"
#include "vexora/script/ScriptStack.h"

namespace vexora::detail {
namespace {

using Bytes = std::span<const std::uint8_t>;
using MaybeBytes = std::optional<std::vector<std::uint8_t>>;

// Unlike CheckBytes this also accepts a number, which Lua converts to text: 12 reads as "12". The
// view points into the Lua string, so it must not outlive the argument on the stack.
std::string_view CheckText(lua_State* L, int idx) {
  std::size_t size = 0;
  const char* text = luaL_checklstring(L, idx, &size);
  return {text, size};
}

void PushText(lua_State* L, std::string_view text) { lua_pushlstring(L, text.data(), text.size()); }

// Keeps failure and emptiness apart: no value becomes nil, while an empty result becomes an empty
// string.
int PushMaybe(lua_State* L, const MaybeBytes& bytes) {
  if (bytes)
    ScriptStack::PushBytes(L, *bytes);
  else
    lua_pushnil(L);
  return 1;
}

// The operation is a template argument, so each instance is a plain function without captured
// state. Arguments are checked from left to right, and the error names the first one that is not a
// string.
template <MaybeBytes (*op)(Bytes, Bytes, Bytes)>
int Cipher(lua_State* L) {
  Bytes data = ScriptStack::CheckBytes(L, 1);
  Bytes key = ScriptStack::CheckBytes(L, 2);
  Bytes iv = ScriptStack::CheckBytes(L, 3);
  return PushMaybe(L, op(data, key, iv));
}

int HelperEncrypt(lua_State* L) {
  RequireEngine(L);  // the key and IV come from the build settings
  PushText(L, DESHelper::DesEncrypt(CheckText(L, 1)));
  return 1;
}

int HelperDecrypt(lua_State* L) {
  // Runs before the argument is read, so a missing engine is reported ahead of a bad argument.
  RequireEngine(L);
  std::optional<std::string> text = DESHelper::DesDecrypt(CheckText(L, 1));
  // Decryption can fail and then gives nil; HelperEncrypt has no such result.
  if (!text) {
    lua_pushnil(L);
    return 1;
  }
  PushText(L, *text);
  return 1;
}

int Base64Encode(lua_State* L) {
  PushText(L, Base64::Encode(ScriptStack::CheckBytes(L, 1)));
  return 1;
}
// Takes its input through CheckText, so a number is decoded as its digits, whereas Base64Encode
// refuses numbers. The Hex pair behaves the same way.
int Base64Decode(lua_State* L) { return PushMaybe(L, Base64::Decode(CheckText(L, 1))); }

int Md5Hash(lua_State* L) {
  std::optional<Md5::Digest> digest = Md5::Hash(ScriptStack::CheckBytes(L, 1));
  if (!digest) {
    lua_pushnil(L);
    return 1;
  }
  // Pushes the raw digest bytes, not a printable form; Hex.Encode can turn them into text.
  ScriptStack::PushBytes(L, *digest);
  return 1;
}

int HexEncode(lua_State* L) {
  PushText(L, Hex::Encode(ScriptStack::CheckBytes(L, 1)));
  return 1;
}
int HexDecode(lua_State* L) { return PushMaybe(L, Hex::Decode(CheckText(L, 1))); }

// CheckInt32 rejects values outside 32 bits before op sees them. The array is a temporary that
// lives until the end of the statement, which is enough because Lua copies the bytes.
template <std::array<std::uint8_t, 4> (*op)(std::int32_t)>
int IntBytes(lua_State* L) {
  ScriptStack::PushBytes(L, op(ScriptStack::CheckInt32(L, 1)));
  return 1;
}

// Kept apart from BytesInt because this operation returns an optional: input it cannot convert
// becomes nil.
int OrderBytesToInt(lua_State* L) {
  std::optional<std::int32_t> value = ByteOrder::BytesToIntBigEnd(ScriptStack::CheckBytes(L, 1));
  if (value)
    lua_pushinteger(L, *value);
  else
    lua_pushnil(L);
  return 1;
}

// For operations that return a bare integer, so there is no nil result to tell a script that the
// input was unsuitable.
template <std::int32_t (*op)(Bytes)>
int BytesInt(lua_State* L) {
  lua_pushinteger(L, op(ScriptStack::CheckBytes(L, 1)));
  return 1;
}

// These adapters have the exact signatures that IntBytes and BytesInt take as template arguments.
// BigEnd and Order call different classes, so the UtilsExtend and ByteOrder bindings each stay
// tied to their own implementation.
std::array<std::uint8_t, 4> BigEnd(std::int32_t v) { return UtilsExtend::IntoBytesBigEnd(v); }
std::array<std::uint8_t, 4> LittEnd(std::int32_t v) { return UtilsExtend::IntToBytesLittEnd(v); }
std::array<std::uint8_t, 4> Plain(std::int32_t v) { return UtilsExtend::IntToBytes(v); }
std::array<std::uint8_t, 4> Order(std::int32_t v) { return ByteOrder::IntoBytesBigEnd(v); }
std::int32_t FromBigEnd(Bytes b) { return UtilsExtend::BytesToIntBigEnd(b); }
std::int32_t FromLittEnd(Bytes b) { return UtilsExtend::BytesToIntLittEnd(b); }
std::int32_t FromPlain(Bytes b) { return UtilsExtend::BytesToInt(b); }

int SingleBits(lua_State* L) {
  // Lua numbers are normally doubles, so the value is rounded to float first; 0.1 yields the bits
  // of the nearest float, not of the double.
  lua_pushinteger(L, UtilsExtend::SingleToInt32Bits(static_cast<float>(luaL_checknumber(L, 1))));
  return 1;
}
int BitsSingle(lua_State* L) {
  // A pattern with the top bit set must be given as a negative integer: -2147483648 is accepted,
  // but 2147483648 is refused by CheckInt32.
  lua_pushnumber(L, UtilsExtend::Int32BitsToSingle(ScriptStack::CheckInt32(L, 1)));
  return 1;
}

int ToBase64(lua_State* L) {
  PushText(L, UtilsExtend::ToBase64(ScriptStack::CheckBytes(L, 1)));
  return 1;
}
int Base64ToBytes(lua_State* L) {
  // There is no nil path here, unlike Base64.Decode, because the operation returns the bytes
  // directly.
  ScriptStack::PushBytes(L, UtilsExtend::Base64ToBytes(CheckText(L, 1)));
  return 1;
}
int ByesToHex(lua_State* L) {
  // Handled before CheckBytes, which would raise an error for nil; a missing argument gives an
  // empty string instead.
  if (lua_isnoneornil(L, 1)) {
    lua_pushliteral(L, "");
    return 1;
  }
  PushText(L, UtilsExtend::ByesToHex(ScriptStack::CheckBytes(L, 1)));
  return 1;
}
int MD5Encrypt(lua_State* L) {
  // Takes text and pushes text, where Md5.Hash works on bytes; a number is hashed as its written
  // form.
  PushText(L, UtilsExtend::MD5Encrypt(CheckText(L, 1)));
  return 1;
}

// Bring both cipher families to the one signature that Cipher accepts, so they share its argument
// checks and its nil on failure.
MaybeBytes DesEncrypt(Bytes d, Bytes k, Bytes i) { return Des::Encrypt(d, k, i); }
MaybeBytes DesDecrypt(Bytes d, Bytes k, Bytes i) { return Des::Decrypt(d, k, i); }
MaybeBytes DataEncrypt(Bytes d, Bytes k, Bytes i) { return UtilsExtend::EncryptFromBytes(d, k, i); }
MaybeBytes DataDecrypt(Bytes d, Bytes k, Bytes i) { return UtilsExtend::DecryptFromBytes(d, k, i); }

}  // namespace

// Everything here is a class-level function whose arguments start at index 1, so scripts call with
// a dot. Des:Encrypt(plain, key, iv) would put the class table at index 1, and CheckBytes would
// raise an error. The strings are the names scripts see, so renaming one breaks its callers.
void DeclareCodecBindings(ScriptModuleBuilder& module) {
  module.Class("Des").Function("Encrypt", &Cipher<&DesEncrypt>).Function("Decrypt", &Cipher<&DesDecrypt>);
  module.Class("DESHelper").Function("DesEncrypt", &HelperEncrypt).Function("DesDecrypt", &HelperDecrypt);
  module.Class("Base64").Function("Encode", &Base64Encode).Function("Decode", &Base64Decode);
  module.Class("Md5").Function("Hash", &Md5Hash);
  module.Class("Hex").Function("Encode", &HexEncode).Function("Decode", &HexDecode);
  module.Class("ByteOrder")
      .Function("IntoBytesBigEnd", &IntBytes<&Order>)
      .Function("BytesToIntBigEnd", &OrderBytesToInt);
  module.Class("UtilsExtend")
      .Function("IntoBytesBigEnd", &IntBytes<&BigEnd>)
      .Function("BytesToIntBigEnd", &BytesInt<&FromBigEnd>)
      .Function("IntToBytesLittEnd", &IntBytes<&LittEnd>)
      .Function("BytesToIntLittEnd", &BytesInt<&FromLittEnd>)
      .Function("IntToBytes", &IntBytes<&Plain>)
      .Function("BytesToInt", &BytesInt<&FromPlain>)
      .Function("SingleToInt32Bits", &SingleBits)
      .Function("Int32BitsToSingle", &BitsSingle)
      .Function("ToBase64", &ToBase64)
      .Function("Base64ToBytes", &Base64ToBytes)
      .Function("ByesToHex", &ByesToHex)
      .Function("MD5Encrypt", &MD5Encrypt)
      .Function("EncryptFromBytes", &Cipher<&DataEncrypt>)
      .Function("DecryptFromBytes", &Cipher<&DataDecrypt>);
}

}  // namespace vexora::detail
