/*
 * Pins the Chinese reading of numbers given as double: whole numbers by place words, decimals
 * digit by digit, and refusal of values the place words cannot express. The first two tests run
 * tables of number and text pairs through Convert, and the last one checks which exception each
 * kind of refused value raises.
 */
#include "vexora/utils/NumberToChinese.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace vexora {
namespace {

struct Reading {
  double number;
  const char* text;
};

TEST(NumberToChinese, ReadsIntegersTheUsualWay) {
  // Digits are read in groups of four, and a gap of zeros is spoken once. 100001000 has an empty 万
  // group, hence 一亿零一千, while 10001000 fills all four places of its last group and needs no 零.
  const Reading cases[] = {
      {0, "零"},
      {7, "七"},
      {10, "一十"},
      {15, "一十五"},
      {20, "二十"},
      {21, "二十一"},
      {105, "一百零五"},
      {110, "一百一十"},
      {1000, "一千"},
      {1005, "一千零五"},
      {12345, "一万二千三百四十五"},
      {100000, "一十万"},
      {100010, "一十万零一十"},
      {1000000, "一百万"},
      {1010000, "一百零一万"},
      {10001000, "一千万一千"},
      {100000000, "一亿"},
      {100000001, "一亿零一"},
      {100001000, "一亿零一千"},
      {1000010000, "一十亿零一万"},
      {100000000000, "一千亿"},
      {999999999999, "九千九百九十九亿九千九百九十九万九千九百九十九"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberToChinese::Convert(c.number), c.text) << c.number;
  }
}

TEST(NumberToChinese, ReadsSignAndDecimalsDigitByDigit) {
  const Reading cases[] = {
      {-3, "负三"},
      {-0.0, "零"},
      {1.25, "一点二五"},
      {0.05, "零点零五"},
      {-3.5, "负三点五"},
      {100.01, "一百点零一"},
      {0.00001, "零点零零零零一"},  // no exponent form, however small
      // 15 significant digits: the binary error of 0.1 + 0.2 is not read.
      {0.1 + 0.2, "零点三"},
      {123456789012.5, "一千二百三十四亿五千六百七十八万九千零一十二点五"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberToChinese::Convert(c.number), c.text) << c.number;
  }
}

TEST(NumberToChinese, RefusesWhatThePlaceWordsDoNotCover) {
  // The largest whole number read is 999999999999, twelve digits; the limit applies to the
  // magnitude, so both signs are refused.
  EXPECT_THROW(NumberToChinese::Convert(1e12), std::out_of_range);
  EXPECT_THROW(NumberToChinese::Convert(-1e12), std::out_of_range);
  // Rounds up to 13 digits at 15 significant digits.
  EXPECT_THROW(NumberToChinese::Convert(999999999999.9999), std::out_of_range);
  EXPECT_THROW(NumberToChinese::Convert(std::numeric_limits<double>::infinity()),
               std::out_of_range);
  // NaN is an invalid argument rather than a value out of range, so callers can tell the two
  // apart.
  EXPECT_THROW(NumberToChinese::Convert(std::numeric_limits<double>::quiet_NaN()),
               std::invalid_argument);
}

}  // namespace
}  // namespace vexora
