/*
 * Fixed expected values pin down the conversions: integers and floats to raw bits, Base64 and hex,
 * an MD5 digest turned into text, and a cipher over 8-byte blocks. Small helpers turn hex and
 * ASCII literals into byte vectors, so each case stays readable as a literal. Reversible
 * conversions are checked in both directions. The cipher tests also watch the log, because a
 * failure there shows as an absent result plus an error line and not as an exception.
 */
#include "vexora/codec/UtilsExtendData.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "vexora/codec/Hex.h"
#include "vexora/codec/Md5.h"
#include "vexora/codec/Utf8.h"
#include "vexora/core/LogCapture.h"

namespace vexora {
namespace {

using namespace UtilsExtend;
using Four = std::array<std::uint8_t, 4>;

// value() throws when Decode has no result, so a mistyped literal stops the test instead of
// passing as empty bytes.
std::vector<std::uint8_t> FromHex(std::string_view hex) { return Hex::Decode(hex).value(); }
std::vector<std::uint8_t> Ascii(std::string_view text) { return {text.begin(), text.end()}; }
std::string TextHex(const std::string& text) {
  return Hex::Encode({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// The BigEnd pair works with the least significant byte first, the LittEnd pair and the plain pair
// with the most significant first. For 256, which is 0x00000100, the set byte is therefore second
// in one column and third in the other.
TEST(UtilsExtendData, ByteOrderTable) {
  struct Case {
    std::int32_t value;
    Four least_first;
    Four most_first;
  };
  const Case cases[] = {
      {1, {0x01, 0, 0, 0}, {0, 0, 0, 0x01}},
      {256, {0, 0x01, 0, 0}, {0, 0, 0x01, 0}},
      {0x12345678, {0x78, 0x56, 0x34, 0x12}, {0x12, 0x34, 0x56, 0x78}},
      {-2, {0xFE, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFE}},
      {INT32_MIN, {0, 0, 0, 0x80}, {0x80, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(IntoBytesBigEnd(c.value), c.least_first);
    EXPECT_EQ(BytesToIntBigEnd(c.least_first), c.value);
    EXPECT_EQ(IntToBytesLittEnd(c.value), c.most_first);
    EXPECT_EQ(BytesToIntLittEnd(c.most_first), c.value);
    EXPECT_EQ(IntToBytes(c.value), c.most_first);
    EXPECT_EQ(BytesToInt(c.most_first), c.value);
  }
}

// BytesToIntBigEnd needs at least four bytes, ignores the rest and throws when there are fewer.
// The other two readers want exactly four and answer 0 otherwise, which a caller cannot tell from
// a real zero.
TEST(UtilsExtendData, LengthRulesOfTheByteReaders) {
  const std::vector<std::uint8_t> five{0x04, 0, 0, 0, 0xFF};
  EXPECT_EQ(BytesToIntBigEnd(five), 4) << "reads the first four";
  for (std::size_t n : {0u, 3u, 5u}) {
    SCOPED_TRACE(n);
    // Filled with ones so that reading any of the bytes would give a nonzero number.
    const std::vector<std::uint8_t> bytes(n, 0x01);
    EXPECT_EQ(BytesToIntLittEnd(bytes), 0) << "exactly four or nothing";
    EXPECT_EQ(BytesToInt(bytes), 0);
  }
  for (std::size_t n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    const std::vector<std::uint8_t> bytes(n, 0x01);
    EXPECT_THROW(BytesToIntBigEnd(bytes), std::out_of_range);
  }
}

// Bits are compared, not floats, because -0.0f equals 0.0f and a NaN never equals itself. As an
// example, -2.5 is -1.25 times 2, so the sign bit is set, the exponent field is 128 and the
// fraction is a quarter: 0xC0200000.
TEST(UtilsExtendData, FloatBitsRoundTripExactly) {
  struct Case {
    float value;
    std::int32_t bits;
  };
  const Case cases[] = {
      {1.0f, 0x3F800000},
      {-2.5f, static_cast<std::int32_t>(0xC0200000u)},
      {-0.0f, INT32_MIN},
      {std::numeric_limits<float>::infinity(), 0x7F800000},
      {std::numeric_limits<float>::denorm_min(), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(SingleToInt32Bits(c.value), c.bits);
    EXPECT_EQ(SingleToInt32Bits(Int32BitsToSingle(c.bits)), c.bits);
  }
  // Not-a-number patterns, a signalling one and payloads included.
  for (std::uint32_t bits : {0x7FC00000u, 0x7FC00001u, 0x7F800001u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(bits);
    const float nan = Int32BitsToSingle(static_cast<std::int32_t>(bits));
    EXPECT_TRUE(std::isnan(nan));
    // The whole pattern has to survive. In 0x7F800001 the quiet bit is clear, and setting it on
    // the way would give 0x7FC00001.
    EXPECT_EQ(static_cast<std::uint32_t>(SingleToInt32Bits(nan)), bits);
  }
}

TEST(UtilsExtendData, Base64AndHexTexts) {
  EXPECT_EQ(ToBase64(Ascii("abc")), "YWJj");
  // The bytes fb ff split into the six-bit groups 62, 63 and 60, which reach both symbols of the
  // standard alphabet and need one padding sign.
  EXPECT_EQ(ToBase64(FromHex("fbff")), "+/8=");
  EXPECT_EQ(Base64ToBytes("+/8="), FromHex("fbff"));
  EXPECT_EQ(Base64ToBytes(""), std::vector<std::uint8_t>{});
  // In turn: a missing padding sign, data after padding, and a character outside the alphabet.
  for (const char* bad : {"YWJ", "YW=j", "YWJj!"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(Base64ToBytes(bad), std::invalid_argument);
  }

  EXPECT_EQ(ByesToHex(FromHex("0aff")), "0aff");
  EXPECT_EQ(ByesToHex(std::vector<std::uint8_t>{}), "");
  // An absent array gives the same empty text as an empty one.
  EXPECT_EQ(ByesToHex(std::nullopt), "");
  EXPECT_EQ(ByesToHex(std::optional(FromHex("00ab"))), "00ab");
}

// Ill-formed bytes become U+FFFD, which is ef bf bd in UTF-8, so the text does not carry the full
// digest. In the first case d4 is followed by 1d, which is no continuation byte: d4 is replaced
// and 1d stays, while the pair d9 8f is valid and is kept.
TEST(UtilsExtendData, Md5EncryptIsTheDigestReadAsUtf8) {
  // Digest and result from an independent MD5 and UTF-8 decoder
  // (Python's hashlib and bytes.decode("utf-8", "replace")).
  struct Case {
    const char* text;
    const char* digest;
    const char* result;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e", "efbfbd1defbfbdd98f00efbfbd04efbfbd09efbfbdefbfbdefbfbd427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72", "efbfbd0150efbfbd3cefbfbd4fefbfbdd6963f7d28efbfbd7f72"},
      // "dea6" is a well-formed two-byte sequence and stays.
      {"你好", "7eca689f0d3389d9dea66ae112e5cfd7", "7eefbfbd68efbfbd0d33efbfbdefbfbddea66aefbfbd12efbfbdefbfbdefbfbd"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6",
       "efbfbd107defbfbd372befbfbdefbfbd6befbfbd1d3542efbfbd19efbfbd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string result = MD5Encrypt(c.text);
    EXPECT_EQ(TextHex(result), c.result);
    EXPECT_TRUE(Utf8::IsValid(result));
    EXPECT_EQ(ByesToHex(Md5::Hash(c.text).value()), c.digest) << "the hex form sits beside it";
  }
}

TEST(UtilsExtendData, PayloadCipherRoundTripAndKnownAnswer) {
  LogCapture log;
  const auto key = Ascii("12345678");
  EXPECT_EQ(EncryptFromBytes(Ascii("hello"), key, key), FromHex("b31a98651ab0abe4"));
  EXPECT_EQ(DecryptFromBytes(FromHex("b31a98651ab0abe4"), key, key), Ascii("hello"));

  const auto other_key = FromHex("9bd1c55642cf265d");
  const auto iv = FromHex("b7c1dd5e55043bb3");
  for (std::size_t n : {0u, 1u, 7u, 8u, 9u, 100u}) {
    SCOPED_TRACE(n);
    std::vector<std::uint8_t> plain(n);
    for (std::size_t i = 0; i < n; ++i) plain[i] = static_cast<std::uint8_t>(i * 37 + 5);
    const auto cipher = EncryptFromBytes(plain, other_key, iv);
    ASSERT_TRUE(cipher);
    // Padding is added even when the input fills its last block: 7 bytes give 8, 8 bytes give 16,
    // and no bytes at all still give 8.
    EXPECT_EQ(cipher->size(), (n / 8 + 1) * 8);
    // For n = 0 the result must be a present, empty vector; an absent one would not compare equal
    // to plain.
    EXPECT_EQ(DecryptFromBytes(*cipher, other_key, iv), plain);
  }
  EXPECT_TRUE(log.Lines().empty());
}

TEST(UtilsExtendData, PayloadCipherFailuresAreAbsentWithOneErrorLine) {
  const auto key = Ascii("12345678");
  struct Case {
    const char* name;
    bool encrypt;
    std::vector<std::uint8_t> input;
    std::vector<std::uint8_t> key;
    std::vector<std::uint8_t> iv;
  };
  // Each case has a single flaw and valid values elsewhere, so the failure can come only from the
  // part it names. An empty ciphertext is wrong because even an empty plaintext encrypts to one
  // block.
  const Case cases[] = {
      {"7-byte ciphertext", false, std::vector<std::uint8_t>(7, 1), key, key},
      {"empty ciphertext", false, {}, key, key},
      {"short key", true, Ascii("hello"), Ascii("1234567"), key},
      {"long iv", false, FromHex("b31a98651ab0abe4"), key, Ascii("123456789")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so that the count below covers one call only.
    LogCapture log;
    const auto out = c.encrypt ? EncryptFromBytes(c.input, c.key, c.iv) : DecryptFromBytes(c.input, c.key, c.iv);
    EXPECT_FALSE(out);
    EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u);
  }
}

}  // namespace
}  // namespace vexora
