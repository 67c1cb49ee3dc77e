/*
 * Checks the nesting limit that is applied to JSON text, both as a plain scan and as part of
 * parsing.
 */
#include "vexora/core/JsonBounds.h"

#include <gtest/gtest.h>

#include <string>

namespace vexora {
namespace {

std::string Nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

TEST(JsonBoundsTest, DepthIsCountedOutsideStringsOnly) {
  struct Case {
    std::string text;
    int max;
    // Offset of the first bracket beyond max, or empty if the text stays within it. In the fourth
    // case the brackets at 0, 5 and 10 use up the three levels, so the one at 11 is reported.
    std::optional<std::size_t> at;
  } cases[] = {
      {Nested(3), 3, std::nullopt},
      {Nested(4), 3, 3},
      {R"({"a":{"b":[1]}})", 3, std::nullopt},
      {R"({"a":{"b":[[1]]}})", 3, 11},
      {R"(["[[[[", "\"[[[["])", 1, std::nullopt},  // brackets in strings, an escaped quote
      {"[][][][]", 1, std::nullopt},                 // siblings do not add up
      {"]]]][[", 1, 5},                              // stray closers do not lend depth
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JsonDepthExceeded(c.text, c.max), c.at) << c.text;
  }
}

TEST(JsonBoundsTest, TooDeepTextThrowsTheParsersOwnError) {
  // A depth of exactly the limit is still accepted.
  EXPECT_NO_THROW(ParseJsonBounded<nlohmann::json>(Nested(kMaxJsonDepth)));
  EXPECT_THROW(ParseJsonBounded<nlohmann::json>(Nested(80000)), nlohmann::json::parse_error);
  // 1e400 does not fit a double.
  EXPECT_THROW(ParseJsonBounded<nlohmann::ordered_json>("[1e400]"), nlohmann::json::out_of_range);
  // ordered_json keeps the order of the text; sorted keys would put "a" first.
  EXPECT_EQ(ParseJsonBounded<nlohmann::ordered_json>(R"({"b":1,"a":2})").begin().key(), "b");
}

}  // namespace
}  // namespace vexora
