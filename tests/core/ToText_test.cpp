/*
 * Checks the text that ToText gives for numbers, strings, flags, pointers, optionals, enums and
 * types with their own ToString. Numbers are compared with tables of exact texts, since the rules
 * for digits and exponents have many edges. Two tests switch the C++ and the C locale, which are
 * global to the process, and put the previous one back before they compare.
 */
#include "vexora/core/ToText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>
#include <locale>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "vexora/core/Logger.h"

namespace game {

// A script-side type that gives itself a text form through ToString.
struct Loot {
  int count;
};
// Stands in the same namespace as Loot so that ToText can find it by argument-dependent lookup.
// Moved elsewhere, it would not be seen from vexora.
std::string ToString(const Loot& loot) { return "Loot x" + std::to_string(loot.count); }

enum class Quality { Common, Rare = 5 };
// The underlying type is a character type, so printing the value without widening it would give
// one raw byte instead of 200.
enum Slot : unsigned char { Head = 200 };

}  // namespace game

namespace vexora {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct DoubleCase {
  double value;
  const char* text;
};

// Where the general format switches to exponent form, and the specials.
constexpr DoubleCase kDoubleCases[] = {
    {0.0, "0"},
    {-0.0, "-0"},
    {1.0, "1"},
    {-60.0, "-60"},
    {0.1, "0.1"},
    {1.5, "1.5"},
    {1.0 / 3, "0.3333333333333333"},
    {2.0 / 3, "0.6666666666666666"},
    {123456.789, "123456.789"},
    {1e14, "100000000000000"},
    {123456789012345.0, "123456789012345"},
    {1e15, "1E+15"},
    {-1e15, "-1E+15"},
    {1e16, "1E+16"},
    {1234567890123456.0, "1234567890123456"},  // 16 digits: still no exponent
    {12345678901234567890.0, "1.2345678901234567E+19"},
    {1e20, "1E+20"},
    {1.5e300, "1.5E+300"},
    {0.001, "0.001"},
    {0.0001, "0.0001"},
    {0.00012345, "0.00012345"},
    {1e-5, "1E-05"},
    {1.5e-5, "1.5E-05"},
    {-2.5e-7, "-2.5E-07"},
    {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
    {std::numeric_limits<double>::denorm_min(), "5E-324"},
    {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    {kInf, "Infinity"},
    {-kInf, "-Infinity"},
};

TEST(ToText, DoublesInTheGeneralFormat) {
  // The digits are the fewest that read back as the same double. Small values switch to an
  // exponent below 0.0001, so 1e-5 gives 1E-05, and the exponent has at least two digits. Large
  // round values switch at 1e15, but a number with 16 significant digits of that size is still
  // written out.
  for (const auto& c : kDoubleCases) {
    EXPECT_EQ(ToText(c.value), c.text) << "value " << c.text;
  }
}

TEST(ToText, FloatsUseTheirOwnShortestDigits) {
  // A float must not be widened first: 0.1f as a double would print as 0.10000000149011612. The
  // switch to an exponent also comes earlier than for doubles, with 1234567 written out and 1e7 as
  // 1E+07.
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {0.1f, "0.1"},
      {1.0f / 3, "0.33333334"},
      {-0.0f, "-0"},
      {2.5f, "2.5"},
      {1234567.0f, "1234567"},
      {1e7f, "1E+07"},
      {16777216.0f, "16777216"},  // 8 digits: still no exponent
      {0.0001f, "0.0001"},
      {1e-5f, "1E-05"},
      {std::numeric_limits<float>::max(), "3.4028235E+38"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToText(c.value), c.text) << "value " << c.text;
  }
}

// A global C++ locale whose decimal separator is a comma, as on many devices.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The character of value 3 asks for groups of three digits, so a formatter that used this locale
  // would write 1234567 as 1.234.567.
  std::string do_grouping() const override { return "\3"; }
};

TEST(ToText, IgnoresTheGlobalCppLocale) {
  // The locale takes ownership of the facet, so the new has no matching delete.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  const std::string half = ToText(1.5);
  const std::string small = ToText(1.5e-5f);
  const std::string big = ToText(1234567);
  // Restored before the comparisons, so these and their messages run under the usual locale.
  std::locale::global(previous);
  EXPECT_EQ(half, "1.5");
  EXPECT_EQ(small, "1.5E-05");
  EXPECT_EQ(big, "1234567");
}

TEST(ToText, IgnoresTheCLocale) {
  const char* chosen = nullptr;
  // Copied into a string, because a later setlocale call may overwrite the text behind the
  // returned pointer.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
    if (std::setlocale(LC_ALL, name) != nullptr) {
      chosen = name;
      break;
    }
  }
  // Nothing needs restoring here, since a setlocale call that fails leaves the locale as it was.
  if (chosen == nullptr) GTEST_SKIP() << "no locale with a comma decimal separator is installed";
  const std::string text = ToText(0.25);
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_EQ(text, "0.25") << "under " << chosen;
}

TEST(ToText, TextsAndScalars) {
  const char* null_text = nullptr;
  EXPECT_EQ(ToText("连接服务器失败"), "连接服务器失败");
  EXPECT_EQ(ToText(std::string("Load From Cache")), "Load From Cache");
  // The view ends inside a longer text, so the result must go by its length; reading on to the
  // terminator would give bcdef.
  EXPECT_EQ(ToText(std::string_view("abcdef").substr(1, 3)), "bcd");
  EXPECT_EQ(ToText(u8"中文"), "中文");
  // A null pointer and an empty text are told apart: the first gives Null, the second nothing.
  EXPECT_EQ(ToText(null_text), "Null");
  EXPECT_EQ(ToText(std::string()), "");
  EXPECT_EQ(ToText(true), "True");
  EXPECT_EQ(ToText(false), "False");
  EXPECT_EQ(ToText('x'), "x");
  // The 8-bit integers are character types underneath, yet they print as numbers, while a plain
  // char prints as itself.
  EXPECT_EQ(ToText(std::int8_t{-5}), "-5");
  EXPECT_EQ(ToText(std::uint8_t{200}), "200");
  EXPECT_EQ(ToText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(ToText(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
}

TEST(ToText, NullsAndWhatPointersHold) {
  const int seven = 7;
  const int* no_int = nullptr;
  EXPECT_EQ(ToText(nullptr), "Null");
  EXPECT_EQ(ToText(no_int), "Null");
  // Pointers, smart pointers and optionals print the value they hold, not an address, and Null
  // when they hold none.
  EXPECT_EQ(ToText(&seven), "7");
  EXPECT_EQ(ToText(std::optional<double>()), "Null");
  EXPECT_EQ(ToText(std::optional<double>(0.5)), "0.5");
  EXPECT_EQ(ToText(std::unique_ptr<game::Loot>()), "Null");
  EXPECT_EQ(ToText(std::make_shared<game::Loot>(game::Loot{3})), "Loot x3");
}

TEST(ToText, ToStringFoundByLookupAndEnums) {
  EXPECT_EQ(ToText(game::Loot{2}), "Loot x2");
  EXPECT_EQ(ToText(game::Quality::Rare), "5");
  EXPECT_EQ(ToText(game::Head), "200");  // a char-sized enum is still a number
  // This enum has its own ToString, which takes precedence over the number that Quality and Slot
  // fall back to.
  EXPECT_EQ(ToText(LogLevel::Warning), ToString(LogLevel::Warning));
}

}  // namespace
}  // namespace vexora
