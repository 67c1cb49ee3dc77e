#pragma once
// UtilsExtend, data theme: integers as bytes, float bit patterns, Base64,
// hex, MD5 and the payload cipher over byte arrays. JSON lives apart, in
// UtilsExtendJson.h, so that only its callers pay for the JSON library.
//
// Every function is pure and thread-safe. The integer names do not follow
// the byte order, and are kept because the scripts call them so:
//
//   IntoBytesBigEnd / BytesToIntBigEnd    least significant byte first
//                                          (the network frame fields)
//   IntToBytesLittEnd / BytesToIntLittEnd most significant byte first
//   IntToBytes / BytesToInt               the same as the LittEnd pair

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vexora/codec/ByteOrder.h"

namespace vexora::UtilsExtend {

// --- Integers and floats -------------------------------------------------

// 1 -> 01 00 00 00.
constexpr std::array<std::uint8_t, 4> IntoBytesBigEnd(std::int32_t num) { return ByteOrder::IntoBytesBigEnd(num); }
// The first 4 bytes of `data`, least significant first; further bytes are
// ignored. Throws std::out_of_range when `data` has fewer than 4.
std::int32_t BytesToIntBigEnd(std::span<const std::uint8_t> data);

// 1 -> 00 00 00 01.
constexpr std::array<std::uint8_t, 4> IntToBytesLittEnd(std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  return {static_cast<std::uint8_t>(u >> 24), static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 8),
          static_cast<std::uint8_t>(u)};
}
// Exactly 4 bytes, most significant first; 0 for any other length.
constexpr std::int32_t BytesToIntLittEnd(std::span<const std::uint8_t> src) {
  if (src.size() != 4) return 0;
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(src[0]) << 24) |
                                   (static_cast<std::uint32_t>(src[1]) << 16) |
                                   (static_cast<std::uint32_t>(src[2]) << 8) | static_cast<std::uint32_t>(src[3]));
}
constexpr std::array<std::uint8_t, 4> IntToBytes(std::int32_t value) { return IntToBytesLittEnd(value); }
constexpr std::int32_t BytesToInt(std::span<const std::uint8_t> src) { return BytesToIntLittEnd(src); }

// The IEEE 754 single-precision bit pattern, and back; every pattern,
// not-a-number payloads included, survives the round trip.
constexpr std::int32_t SingleToInt32Bits(float value) { return std::bit_cast<std::int32_t>(value); }
constexpr float Int32BitsToSingle(std::int32_t value) { return std::bit_cast<float>(value); }

// --- Texts of bytes ------------------------------------------------------

// Standard Base64: "+" and "/", "=" padding, no line breaks.
std::string ToBase64(std::span<const std::uint8_t> bys);
// The decoded bytes (white space is skipped). Throws std::invalid_argument
// for a text that is not Base64.
std::vector<std::uint8_t> Base64ToBytes(std::string_view base64String);

// Two lower-case hex digits per byte: 0A FF -> "0aff". "" for an absent array.
std::string ByesToHex(std::span<const std::uint8_t> by);
inline std::string ByesToHex(const std::vector<std::uint8_t>& by) { return ByesToHex(std::span(by)); }
inline std::string ByesToHex(const std::optional<std::vector<std::uint8_t>>& by) {
  return by ? ByesToHex(*by) : std::string();
}

// The MD5 digest of the text's bytes, not as hex: the 16 digest bytes read
// as UTF-8 text, each ill-formed part replaced by U+FFFD, so the digest
// cannot be recovered from it. Use ByesToHex of Md5::Hash for a usable form.
// "" only when the platform cannot compute MD5 (logged).
std::string MD5Encrypt(std::string_view strText);

// --- Payload cipher ------------------------------------------------------

// DES-CBC with PKCS #7 padding, from `tmpiv`, with the 8-byte `tmpkey`.
// Absent on any failure (wrong key or IV size; for decryption a length that
// is not a non-zero multiple of 8, or bad padding), with one error line
// logged. DecryptFromBytes is the network clients' own decryption.
std::optional<std::vector<std::uint8_t>> EncryptFromBytes(std::span<const std::uint8_t> cryptBytes,
                                                          std::span<const std::uint8_t> tmpkey,
                                                          std::span<const std::uint8_t> tmpiv);
std::optional<std::vector<std::uint8_t>> DecryptFromBytes(std::span<const std::uint8_t> cryptBytes,
                                                          std::span<const std::uint8_t> tmpkey,
                                                          std::span<const std::uint8_t> tmpiv);

}  // namespace vexora::UtilsExtend
