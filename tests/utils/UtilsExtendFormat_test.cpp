/*
 * Fixes the exact texts of the formatting helpers: shortened and grouped numbers, Chinese
 * numerals, joined lists, line breaking, rich text tags and colour codes. Most tests run a table
 * of inputs and expected texts through one helper, with rows chosen at its limits, and then check
 * default arguments, other argument types or exceptions separately. The last part repeats a sample
 * of the number helpers under global locales with a decimal comma and expects the same texts.
 * Those locales are process-wide, so a guard object puts them back.
 */
#include "vexora/utils/UtilsExtendFormat.h"

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cstdint>
#include <limits>
#include <locale>
#include <stdexcept>
#include <string>
#include <vector>

namespace vexora {
namespace {

using Int64Limits = std::numeric_limits<std::int64_t>;
using Int32Limits = std::numeric_limits<std::int32_t>;

// Shared by the tests of the helpers that take whole numbers; the 64-bit value lets the rows reach
// both ends of the range.
struct LongCase {
  std::int64_t value;
  const char* text;
};

TEST(UtilsExtendFormat, NumShowCutsToOneDecimalWithInclusiveBounds) {
  // A unit starts only above its bound, so 1000 stays plain and 1000000 is still 1000K. The
  // decimal is left out when the quotient is whole, as in 2K, but kept when it is merely cut to
  // zero: 1001 / 1000 = 1.001 gives 1.0K.
  const LongCase cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1000"},
      {1001, "1.0K"},  // 1.001 cut, not rounded
      {1500, "1.5K"},
      {1999, "1.9K"},
      {2000, "2K"},
      {123456, "123.4K"},
      {999999, "999.9K"},
      {1000000, "1000K"},
      {1000001, "1.0M"},
      {2500000, "2.5M"},
      {1000000000, "1000M"},
      {1000000001, "1.0B"},
      {3000000000, "3B"},
      {-1000, "-1000"},
      {-1500, "-1.5K"},
      // The quotient of the widened value: 10^18 - 1 becomes exactly 10^18.
      {999999999999999999, "1000000000B"},
      {Int64Limits::max(), "9223372036.8B"},
      {Int64Limits::min(), "-9223372036.8B"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UtilsExtend::NumShow(c.value), c.text) << c.value;
  }
  // -2147483648 / 10^9 is -2.147…, cut toward zero to -2.1. The lowest value has no positive
  // counterpart in its type, so plain negation would overflow.
  EXPECT_EQ(UtilsExtend::NumShow(Int32Limits::min()), "-2.1B");
  EXPECT_EQ(UtilsExtend::NumShow(std::int32_t{1500}), "1.5K");
}

TEST(UtilsExtendFormat, NumShowChineseUsesMyriadUnits) {
  // Here a unit starts at its bound, unlike in NumShow: 10000 is already 1万. The steps are 10^4,
  // 10^8 and 10^12, and decimals are cut as before, so 99999999 gives 9999.9万 and not 1亿.
  const LongCase cases[] = {
      {0, "0"},
      {9999, "9999"},
      {10000, "1万"},
      {12345, "1.2万"},
      {99999999, "9999.9万"},
      {100000000, "1亿"},
      {150000000, "1.5亿"},
      {999999999999, "9999.9亿"},
      {1000000000000, "1万亿"},
      {-9999, "-9999"},
      {-12345, "-1.2万"},
      {Int64Limits::min(), "-9223372.0万亿"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UtilsExtend::NumShowChinese(c.value), c.text) << c.value;
  }
  EXPECT_EQ(UtilsExtend::NumShowChinese(std::int32_t{-10000}), "-1万");
}

TEST(UtilsExtendFormat, NumStringDotLeftCutsAfterTheLastPoint) {
  // The helper works on text, so nothing is rounded: 1.999 becomes 1.9. The point stays when no
  // decimals are kept, a negative count acts as 0, and with several points the last one decides.
  const struct {
    const char* num;
    int left;
    const char* text;
  } cases[] = {
      {"12.345", 2, "12.34"},
      {"12.345", 0, "12."},
      {"12.345", -3, "12."},
      {"12", 3, "12"},
      {"12.3", 5, "12.3"},
      {"1.999", 1, "1.9"},
      {"1.2.345", 1, "1.2.3"},
      {".5", 1, ".5"},
      {"", 1, ""},
      {"1.五六七", 2, "1.五六"},  // whole characters, never half of one
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UtilsExtend::NumStringDotLeft(c.num, c.left), c.text) << c.num << " " << c.left;
  }
  // The default keeps one decimal.
  EXPECT_EQ(UtilsExtend::NumStringDotLeft("3.14159"), "3.1");
}

TEST(UtilsExtendFormat, DotLeftRoundsHalfAwayFromZeroOnFifteenDigits) {
  // Rounding works on the value's 15-digit decimal form. 1.005 is stored slightly below that
  // figure, but its 15 digits read 1.00500000000000, so two decimals give 1.01. Zero is written as
  // a bare 0 whatever the count, while a small value that rounds to zero keeps its decimals.
  const struct {
    double value;
    int leftDot;
    const char* text;
  } cases[] = {
      {0, 2, "0"},
      {-0.0, 2, "0"},
      {3.14159, 2, "3.14"},
      {1.5, 2, "1.50"},
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      {0.5, 0, "1"},
      {0.125, 2, "0.13"},  // a true half goes away from zero, not to even
      {-0.125, 2, "-0.13"},
      // Binary images just below the half still round up at 15 digits.
      {1.005, 2, "1.01"},
      {2.675, 2, "2.68"},
      {9.995, 2, "10.00"},
      {999.9996, 3, "1000.000"},
      {0.004, 2, "0.00"},
      {-0.004, 2, "0.00"},  // rounds to zero: no sign
      {-0.4, 0, "0"},
      {0.05, -1, "0"},
      {7.25, -2, "7"},
      {1e-7, 2, "0.00"},
      {0.000123456, 5, "0.00012"},
      {1e20, 2, "100000000000000000000.00"},
      // Digits past the fifteenth are written as zeros.
      {123456789012345678.0, 0, "123456789012346000"},
      {-1234.5678, 3, "-1234.568"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UtilsExtend::DotLeft(c.value, c.leftDot), c.text) << c.value << " " << c.leftDot;
  }
  // Two decimals by default.
  EXPECT_EQ(UtilsExtend::DotLeft(2.0), "2.00");
  EXPECT_EQ(UtilsExtend::DotLeft(std::numeric_limits<double>::quiet_NaN()), "NaN");
  EXPECT_EQ(UtilsExtend::DotLeft(std::numeric_limits<double>::infinity()), "Infinity");
  EXPECT_EQ(UtilsExtend::DotLeft(-std::numeric_limits<double>::infinity()), "-Infinity");
}

TEST(UtilsExtendFormat, NumSplitGroupsByThree) {
  // The sign is kept out of the grouping, so -999 gets no comma after the minus.
  const LongCase cases[] = {
      {0, "0"},
      {5, "5"},
      {999, "999"},
      {1000, "1,000"},
      {1234567, "1,234,567"},
      {-999, "-999"},
      {-1234, "-1,234"},
      {Int64Limits::max(), "9,223,372,036,854,775,807"},
      {Int64Limits::min(), "-9,223,372,036,854,775,808"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UtilsExtend::NumSplit(c.value), c.text) << c.value;
  }
  EXPECT_EQ(UtilsExtend::NumSplit(Int32Limits::min()), "-2,147,483,648");
  EXPECT_EQ(UtilsExtend::NumSplit(std::int32_t{100000}), "100,000");
}

TEST(UtilsExtendFormat, NumSplitReadsTextAsA32BitInteger) {
  // Surrounding whitespace, a leading sign and leading zeros are accepted and do not appear in the
  // output; empty text stays empty instead of being an error.
  const struct {
    const char* text;
    const char* grouped;
  } cases[] = {
      {"", ""},
      {"0", "0"},
      {"-0", "0"},
      {"1234567", "1,234,567"},
      {" -1234\t", "-1,234"},
      {"+5", "5"},
      {"000123", "123"},
      {"2147483647", "2,147,483,647"},
      {"-2147483648", "-2,147,483,648"},
  };
  for (const auto& c : cases) {
    // The explicit string_view picks the text overload.
    EXPECT_EQ(UtilsExtend::NumSplit(std::string_view(c.text)), c.grouped) << c.text;
  }
  // A lone blank is an error although empty text is not, and text that is already grouped cannot
  // be read back.
  for (const char* bad : {"abc", "12a", "1,234", "1.5", "-", " ", "--1", "1 2"}) {
    EXPECT_THROW(UtilsExtend::NumSplit(std::string_view(bad)), std::invalid_argument) << bad;
  }
  // The first two lie one step beyond the 32-bit limits. They are well-formed numbers, hence a
  // different exception from the one above.
  for (const char* big : {"2147483648", "-2147483649", "99999999999999999999999"}) {
    EXPECT_THROW(UtilsExtend::NumSplit(std::string_view(big)), std::out_of_range) << big;
  }
}

TEST(UtilsExtendFormat, NumNagtivePrefixesBySign) {
  // With a single prefix, only numbers that are not negative get it. The optional third argument
  // is the prefix for negatives, and zero counts as positive.
  EXPECT_EQ(UtilsExtend::NumNagtive(7, "+"), "+7");
  EXPECT_EQ(UtilsExtend::NumNagtive(-5, "+"), "-5");
  EXPECT_EQ(UtilsExtend::NumNagtive(0, "+", "-"), "+0");
  // The number keeps its own minus after the prefix.
  EXPECT_EQ(UtilsExtend::NumNagtive(-5, "+", "-"), "--5");
  EXPECT_EQ(UtilsExtend::NumNagtive(-5, "+", "减"), "减-5");
  EXPECT_EQ(UtilsExtend::NumNagtive(Int64Limits::min(), "", "↓"), "↓-9223372036854775808");
}

TEST(UtilsExtendFormat, SingleNumberToChineseCoversZeroToTen) {
  const char* numerals[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
  // The index is the number itself, from 0 to 10; the neighbours -1 and 11 are refused below.
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(UtilsExtend::SingleNumberToChinese(i), numerals[i]);
  EXPECT_THROW(UtilsExtend::SingleNumberToChinese(-1), std::out_of_range);
  EXPECT_THROW(UtilsExtend::SingleNumberToChinese(11), std::out_of_range);
}

TEST(UtilsExtendFormat, MultiNumberToChineseWidensEveryTypeToDouble) {
  EXPECT_EQ(UtilsExtend::MultiNumberToChinese(0), "零");
  EXPECT_EQ(UtilsExtend::MultiNumberToChinese(-3), "负三");
  EXPECT_EQ(UtilsExtend::MultiNumberToChinese(std::int16_t{-32768}), "负三万二千七百六十八");
  EXPECT_EQ(UtilsExtend::MultiNumberToChinese(std::int64_t{100010}), "一十万零一十");
  EXPECT_EQ(UtilsExtend::MultiNumberToChinese(1.25), "一点二五");
  EXPECT_EQ(UtilsExtend::MultiNumberToChinese(0.5f), "零点五");
  // 0.1f widened is 0.100000001490116… at 15 digits: every digit is read.
  EXPECT_EQ(UtilsExtend::MultiNumberToChinese(0.1f), "零点一零零零零零零零一四九零一一六");
  // About 9.2 * 10^18, far above the twelve digits that can be read.
  EXPECT_THROW(UtilsExtend::MultiNumberToChinese(Int64Limits::max()), std::out_of_range);
}

TEST(UtilsExtendFormat, FormatJoinsEncodedValuesAndTrimsSeparators) {
  using Items = std::vector<UtilsExtend::FormatItem>;
  // The integer is spelled as std::int64_t so that it matches that alternative of the item type
  // exactly; a plain int could convert to more than one.
  const Items mixed{"a", std::int64_t{1}, true};
  EXPECT_EQ(UtilsExtend::Format(mixed), "a,1,true");
  EXPECT_EQ(UtilsExtend::Format(mixed, ";"), "a;1;true");
  EXPECT_EQ(UtilsExtend::Format(Items{}), "");
  // A null list gives the same empty text as an empty one.
  EXPECT_EQ(UtilsExtend::Format(nullptr), "");

  // Trimming happens after joining and treats the separator as a set of characters. With "ab", the
  // joined text "baabcabab" loses every a and b at its ends and leaves "c".
  const struct {
    Items items;
    const char* format;
    const char* text;
  } cases[] = {
      {{std::monostate{}, false, std::int64_t{-7}}, ",", "null,false,-7"},
      {{1.0, 1.5, 0.1}, ",", "1.0,1.5,0.1"},  // JSON number texts
      // Separator characters at the ends go, including the elements' own.
      {{",a", "b,,"}, ",", "a,b"},
      {{",,,"}, ",", ""},
      {{"a,", "b"}, ",", "a,,b"},      // inside: kept
      {{"ba", "c", "ab"}, "ab", "c"},  // each character of the separator
      {{"x", "y"}, "", "xy"},          // no separator: nothing trimmed
      {{" x ", "y "}, "", " x y "},
      {{"甲", "丁"}, "、", "甲、丁"},  // 丁 ends in a byte of 、: whole characters only
      {{"、甲", "乙、"}, "、", "甲、乙"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UtilsExtend::Format(c.items, c.format), c.text) << c.format;
  }
}

TEST(UtilsExtendFormat, ReplaceAllDigtRemovesEveryDecimalDigit) {
  // Decimal digits of any script are removed, not just 0 to 9. In the last row the octal escape
  // ends after three digits, so the text is a, the byte 0xFF, 1 and b.
  const struct {
    const char* line;
    const char* text;
  } cases[] = {
      {"Lv12级", "Lv级"},
      {"", ""},
      {"abc", "abc"},
      {"１２级", "级"},        // full-width digits
      {"x٣y", "xy"},           // Arabic-Indic three
      {"𝟘𝟙z", "z"},            // mathematical double-struck digits
      {"x²", "x²"},            // a superscript is no decimal digit
      {"二十", "二十"},        // nor is a numeral
      {"a\3771b", "a\377b"},  // a malformed byte passes through
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UtilsExtend::replaceAllDigt(c.line), c.text) << c.line;
  }
}

TEST(UtilsExtendFormat, FindDigitReadsTheDigitsAsOneInteger) {
  // Digits are gathered across the letters between them, 12 and 3 into 123. Text without digits
  // gives 0, so the result does not tell "none" from a real 0.
  EXPECT_EQ(UtilsExtend::FindDigit("a12b3"), 123);
  EXPECT_EQ(UtilsExtend::FindDigit("Lv"), 0);
  EXPECT_EQ(UtilsExtend::FindDigit(""), 0);
  EXPECT_EQ(UtilsExtend::FindDigit("x007"), 7);
  // The minus is not a digit and is dropped, so the result is never negative here.
  EXPECT_EQ(UtilsExtend::FindDigit("-5"), 5);
  EXPECT_EQ(UtilsExtend::FindDigit("id 2147483647"), 2147483647);
  EXPECT_THROW(UtilsExtend::FindDigit("id 2147483648"), std::out_of_range);
  // The full-width digit counts as a digit when gathered, as in replaceAllDigt, but cannot be read
  // as a number.
  EXPECT_THROW(UtilsExtend::FindDigit("第１关"), std::invalid_argument);
}

TEST(UtilsExtendFormat, StringSplitByGapMakesLaterLinesOneLonger) {
  // The first line takes gap characters and later ones gap + 1: eight letters with gap 3 split
  // into 3, 4 and 1. With gap 0 the first line is empty and the rest hold one character each; a
  // negative gap acts as 0. No break is added after the last character.
  const struct {
    const char* str;
    int gap;
    const char* text;
  } cases[] = {
      {"abcdefgh", 3, "abc\ndefg\nh"},
      {"abc", 3, "abc"},
      {"abcd", 3, "abc\nd"},
      {"", 3, ""},
      {"ab", 0, "\na\nb"},
      {"ab", -2, "\na\nb"},
      {"一二三四五", 2, "一二\n三四五"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UtilsExtend::StringSplitByGap(c.str, c.gap), c.text) << c.str << " " << c.gap;
  }
  // The default gap is 50, so the 51st character opens a new line.
  EXPECT_EQ(UtilsExtend::StringSplitByGap(std::string(51, 'x')), std::string(50, 'x') + "\nx");
  // GapLine has a default gap of 2, which gives lines of 2, 3 and 1.
  EXPECT_EQ(UtilsExtend::GapLine("abcdef"), "ab\ncde\nf");
  // The same lines for the same gap: the first holds `gap` characters,
  // every later one `gap` + 1.
  EXPECT_EQ(UtilsExtend::GapLine("abcdefgh", 3), "abc\ndefg\nh");
  EXPECT_EQ(UtilsExtend::GapLine("一二三四五六", 2), "一二\n三四五\n六");
  EXPECT_EQ(UtilsExtend::GapLine(std::string(51, 'x'), 50), std::string(50, 'x') + "\nx");
}

TEST(UtilsExtendFormat, RichTextTags) {
  EXPECT_EQ(UtilsExtend::ColorText("Hi", "#FF0000"), "<color=#FF0000>Hi</color>");
  EXPECT_EQ(UtilsExtend::ColorText("金币", "yellow"), "<color=yellow>金币</color>");
  EXPECT_EQ(UtilsExtend::FontSize("Hi", 30), "<size=30>Hi</size>");
  // The size is written as given, with no range check, and empty text still gets its tags.
  EXPECT_EQ(UtilsExtend::FontSize("", -2), "<size=-2></size>");
}

TEST(UtilsExtendFormat, ColorToHexRoundsSinglePrecisionProductsHalfToEven) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  // Channels are multiplied by 255, rounded and written in the order r, g, b, a with at least two
  // digits. Larger values take more digits, so the code may be longer than eight: 382 is 17E and
  // 638 is 27E, which gives 17E27E00FF.
  const struct {
    Color color;
    const char* hex;
  } cases[] = {
      {{1, 0.5f, 0, 1}, "FF8000FF"},  // 127.5 → 128
      {{0, 0, 0, 0}, "00000000"},
      {{1, 1, 1, 1}, "FFFFFFFF"},
      {{10 / 255.0f, 0, 0, 1}, "0A0000FF"},
      // 2.5 / 255 times 255 is exactly 2.5 in single precision (2.50000009
      // in double): the half goes to the even 2.
      {{2.5f / 255.0f, 0, 0, 1}, "020000FF"},
      {{1.5f, 2.5f, 0, 1}, "17E27E00FF"},    // 382.5 → 382, 637.5 → 638; not clamped
      {{-1.5f, 0, 0, 1}, "FFFFFE820000FF"},  // -382 as 32-bit two's complement
      {{-1 / 255.0f, 0, 0, 1}, "FFFFFFFF0000FF"},
      {{1e10f, -1e10f, kNaN, 1}, "7FFFFFFF8000000000FF"},  // saturated; NaN as 0
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UtilsExtend::ColorToHex(c.color), c.hex) << c.hex;
  }
}

TEST(UtilsExtendFormat, HexToColorReadsBytesOverTwoFiftyFive) {
  // Six digits leave alpha at 1, and eight set it. Letters may be in either case.
  const struct {
    const char* hex;
    std::array<float, 4> channels;
  } cases[] = {
      {"FF8000", {1, 128 / 255.0f, 0, 1}},
      {"ff8000", {1, 128 / 255.0f, 0, 1}},
      {"0A0B0C0D", {10 / 255.0f, 11 / 255.0f, 12 / 255.0f, 13 / 255.0f}},
      {"00000000", {0, 0, 0, 0}},
      {"FFFFFF80zz", {1, 1, 1, 128 / 255.0f}},  // past eight: ignored
  };
  for (const auto& c : cases) {
    const Color color = UtilsExtend::HexToColor(c.hex);
    // Compares for exact equality, which holds because the expected values come from the same
    // single-precision division by 255.
    EXPECT_EQ((std::array<float, 4>{color.r, color.g, color.b, color.a}), c.channels) << c.hex;
  }
  // The rows cover too few digits, a leading #, seven characters where alpha is half given, and
  // characters that are no hex digits, including one in the alpha pair.
  for (const char* bad :
       {"", "FF80", "FF800", "#FF8000", "FF8000F", "GG8000", "FF 000", "FF80000X"}) {
    EXPECT_THROW(UtilsExtend::HexToColor(bad), std::invalid_argument) << bad;
  }
  // The round trip is exact for every byte.
  for (int v = 0; v < 256; ++v) {
    const float channel = static_cast<float>(v) / 255.0f;
    const std::string hex = UtilsExtend::ColorToHex({channel, channel, channel, channel});
    EXPECT_EQ(UtilsExtend::HexToColor(hex).r, channel) << v;
  }
}

// Restores the C and C++ global locales.
class GlobalLocaleGuard {
 public:
  // setlocale with a null name only queries. Its result is copied into a string because a later
  // setlocale call may overwrite the buffer it points to.
  GlobalLocaleGuard() : cpp_(std::locale()), c_(std::setlocale(LC_ALL, nullptr)) {}
  ~GlobalLocaleGuard() {
    // The C++ locale goes first, since installing a named one also sets the C locale; the second
    // call then has the final word.
    std::locale::global(cpp_);
    std::setlocale(LC_ALL, c_.c_str());
  }
  // A copy would restore the locales a second time, possibly in the middle of another test.
  GlobalLocaleGuard(const GlobalLocaleGuard&) = delete;
  GlobalLocaleGuard& operator=(const GlobalLocaleGuard&) = delete;

 private:
  std::locale cpp_;
  std::string c_;
};

// A numeric format with comma and point swapped, so any helper that writes through the global C++
// locale would show it.
class CommaDecimal : public std::numpunct<char> {
 protected:
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The character with value 3, not the digit: it stands for groups of three.
  std::string do_grouping() const override { return "\3"; }
};

void ExpectPointAndCommaTexts() {
  // Covers the texts where a locale could slip in: decimal points, group separators and the
  // parsing of a number from text.
  EXPECT_EQ(UtilsExtend::NumShow(1500), "1.5K");
  EXPECT_EQ(UtilsExtend::NumShowChinese(12345), "1.2万");
  EXPECT_EQ(UtilsExtend::DotLeft(3.14159, 2), "3.14");
  EXPECT_EQ(UtilsExtend::NumSplit(1234567), "1,234,567");
  EXPECT_EQ(UtilsExtend::NumSplit(std::string_view("-1234")), "-1,234");
  // 1000 must stay ungrouped, as list items are not split into thousands.
  EXPECT_EQ(UtilsExtend::Format(std::vector<UtilsExtend::FormatItem>{1.5, std::int64_t{1000}}),
            "1.5,1000");
  EXPECT_EQ(UtilsExtend::MultiNumberToChinese(1.25), "一点二五");
}

TEST(UtilsExtendFormat, TextsIgnoreACommaDecimalCppLocale) {
  GlobalLocaleGuard guard;
  // The new locale takes ownership of the facet, so it is not deleted here.
  std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  ExpectPointAndCommaTexts();
}

TEST(UtilsExtendFormat, TextsIgnoreACommaDecimalCLocale) {
  GlobalLocaleGuard guard;
  const char* found = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8", "es_ES.UTF-8",
                           "it_IT.UTF-8", "pt_BR.UTF-8", "nl_NL.UTF-8"}) {
    // A successful setlocale has already switched the locale, so breaking out of the loop leaves
    // the found one active. Names that are not installed return null and are passed over.
    if (std::setlocale(LC_ALL, name) != nullptr && std::localeconv()->decimal_point[0] == ',') {
      found = name;
      break;
    }
  }
  // Depends on the machine; the guard still restores the locales when the test is skipped.
  if (found == nullptr) GTEST_SKIP() << "no locale with a comma decimal point is installed";
  // Sets the C++ global locale to match, so both kinds of formatting would use the comma.
  std::locale::global(std::locale(found));
  ExpectPointAndCommaTexts();
}

}  // namespace
}  // namespace vexora
