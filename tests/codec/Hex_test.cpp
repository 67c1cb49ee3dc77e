/*
 * Checks that hex encoding writes lower-case pairs and that decoding accepts either case,
 * returning an absent value for malformed text.
 */
#include "vexora/codec/Hex.h"

#include <gtest/gtest.h>

#include <numeric>

namespace vexora {
namespace {

TEST(Hex, EncodesLowerCaseDigitPairs) {
  EXPECT_EQ(Hex::Encode(std::vector<std::uint8_t>{0x0A, 0xFF}), "0aff");
  EXPECT_EQ(Hex::Encode(std::vector<std::uint8_t>{0x00, 0x01, 0xB0}), "0001b0");
  EXPECT_EQ(Hex::Encode({}), "");
}

TEST(Hex, DecodesEitherCaseAndRoundTripsEveryByte) {
  std::vector<std::uint8_t> all(256);
  std::iota(all.begin(), all.end(), 0);
  EXPECT_EQ(Hex::Decode(Hex::Encode(all)), all);
  EXPECT_EQ(Hex::Decode("0AfF"), (std::vector<std::uint8_t>{0x0A, 0xFF}));
  // Empty text is valid and gives an empty vector, which differs from the absent result for bad
  // input.
  EXPECT_EQ(Hex::Decode(""), std::vector<std::uint8_t>{});
}

TEST(Hex, RejectsOddLengthsAndNonDigits) {
  // "0x0a" has an even length, so it is the 'x' that gets it refused: prefixes are not accepted.
  for (const char* text : {"a", "abc", "0g", "zz", " 0a", "0x0a"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(Hex::Decode(text).has_value());
  }
}

}  // namespace
}  // namespace vexora
