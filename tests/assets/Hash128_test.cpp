/*
 * Pins down the 128-bit hash value type: text of exactly 32 hex digits in either case parses and
 * prints back in lower case, while other text yields no value from TryParse and an invalid hash
 * from Parse.
 */
#include "vexora/assets/Hash128.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace vexora {
namespace {

TEST(Hash128, ReadsAndWritesThirtyTwoHexDigits) {
  struct Case {
    const char* text;
    bool valid;
  };
  const Case cases[] = {
      {"0123456789abcdef0123456789abcdef", true},
      {"0123456789ABCDEF0123456789ABCDEF", true},
      {"0123456789abcdef0123456789abcde", false},    // 31 digits
      {"0123456789abcdef0123456789abcdef0", false},  // 33 digits
      {"0123456789abcdef0123456789abcdeg", false},
      {" 123456789abcdef0123456789abcdef", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = Hash128::TryParse(c.text);
    EXPECT_EQ(parsed.has_value(), c.valid);
    if (parsed) {
      EXPECT_EQ(parsed->ToString(), "0123456789abcdef0123456789abcdef");
    } else {
      EXPECT_FALSE(Hash128::Parse(c.text).isValid());
    }
  }
  auto h = Hash128::Parse("0123456789abcdef0123456789abcdef");
  // Bytes follow the text from left to right: the first two digits, 01, are byte 0 and the last
  // two, ef, byte 15.
  EXPECT_EQ(h.bytes()[0], 0x01);
  EXPECT_EQ(h.bytes()[15], 0xef);
  EXPECT_EQ(h, Hash128::Parse("0123456789ABCDEF0123456789ABCDEF"));
  EXPECT_FALSE(Hash128().isValid());
  EXPECT_EQ(Hash128().ToString(), std::string(32, '0'));
}

TEST(Hash128, OrdersAndHashesByValue) {
  // Comparison starts at byte 0: 0x00 against 0x10 puts a first although its last byte, 0x01, is
  // the larger.
  auto a = Hash128::Parse("00000000000000000000000000000001");
  auto b = Hash128::Parse("10000000000000000000000000000000");
  EXPECT_LT(a, b);
  std::unordered_set<Hash128> set{a, b, a};
  EXPECT_EQ(set.size(), 2u);
}

}  // namespace
}  // namespace vexora
