/*
 * Checks Base64 in both directions against fixed vectors, then against all 256 byte values, and
 * then the decoder's tolerance and refusals. Decoding yields an optional: empty text gives a
 * present, empty result, while malformed text gives no value, so callers can tell the two apart.
 */
#include "vexora/codec/Base64.h"

#include <gtest/gtest.h>

#include <numeric>

namespace vexora {
namespace {

std::vector<std::uint8_t> Ascii(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64, EncodesAndDecodesTheReferenceVectors) {
  // RFC 4648, section 10.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"abc", "YWJj"},
  };
  for (const auto& [plain, encoded] : cases) {
    SCOPED_TRACE(encoded);
    EXPECT_EQ(Base64::Encode(Ascii(plain)), encoded);
    EXPECT_EQ(Base64::Decode(encoded), Ascii(plain));
  }
}

TEST(Base64, RoundTripsEveryByteValueAndUsesTheStandardAlphabet) {
  // The 256 bytes hold each value from 0 to 255 once. They encode to 344 characters, long enough
  // for an encoder that wraps its lines to show a line break.
  std::vector<std::uint8_t> all(256);
  std::iota(all.begin(), all.end(), 0);
  const std::string text = Base64::Encode(all);
  EXPECT_NE(text.find('+'), std::string::npos);
  EXPECT_NE(text.find('/'), std::string::npos);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(Base64::Decode(text), all);
}

TEST(Base64, SkipsWhiteSpaceAndIgnoresUnusedLowBits) {
  EXPECT_EQ(Base64::Decode(" Zm9v\r\nYmFy\t"), Ascii("foobar"));
  EXPECT_EQ(Base64::Decode("Zg= ="), Ascii("f"));
  // 'h' is 33, binary 100001: its top two bits complete the byte of "f" and the low four, 0001,
  // are dropped.
  EXPECT_EQ(Base64::Decode("Zh=="), Ascii("f"));
}

TEST(Base64, RejectsInvalidText) {
  const char* invalid[] = {
      "Zm9",       // length not a multiple of 4
      "Zg=",       // short padding
      "Zm9v=",     // padding after a whole quartet
      "Z===",      // too much padding
      "====",      // padding only
      "Zm=v",      // data after padding
      "Zg==Zg==",  // padding in the middle
      "Zm9v!A==",  // outside the alphabet
      "Zm-_",      // URL-safe alphabet
      "Zm9v\xC3\xA9",
  };
  for (const char* text : invalid) {
    SCOPED_TRACE(text);
    // One quartet may look valid on its own, as in "Zg==Zg==", yet the whole text is refused and
    // no partial result is returned.
    EXPECT_FALSE(Base64::Decode(text).has_value());
  }
}

}  // namespace
}  // namespace vexora
