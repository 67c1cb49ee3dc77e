/*
 * Calls the number, text and colour helpers of UtilsExtend from Lua and compares the results as
 * text. Where the C++ function is the reference, the expected value is computed by calling it, so
 * script and C++ must agree whatever the format is. Elsewhere the expected text is written out.
 * The last test covers input that the helpers refuse.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ScriptTestSupport.h"
#include "vexora/core/LogCapture.h"
#include "vexora/utils/NumberToChinese.h"
#include "vexora/utils/UtilsExtendFormat.h"

namespace vexora {
namespace {

class UtilsBindings : public ::testing::Test {
 protected:
  std::string Eval(const std::string& expression) { return scripts.Eval(expression); }
  LogCapture log;
  test::SignedScripts scripts;
};

TEST_F(UtilsBindings, AmountsFromScriptsEqualTheCppTexts) {
  // The values sit on both sides of 1000, 2000 and 10000, and include zero, a negative amount and
  // one too large for 32 bits, which would be cut if the binding narrowed its argument.
  const std::int64_t values[] = {0, 999, 1000, 1001, 1999, 2000, 9999, 10000, 1000000, 1234567, 1500000000,
                                 -1500, 1234567890123LL};
  for (std::int64_t v : values) {
    const std::string n = std::to_string(v);
    EXPECT_EQ(Eval("UtilsExtend.NumShow(" + n + ")"), UtilsExtend::NumShow(v)) << v;
    EXPECT_EQ(Eval("UtilsExtend.NumShowChinese(" + n + ")"), UtilsExtend::NumShowChinese(v)) << v;
    EXPECT_EQ(Eval("UtilsExtend.NumSplit(" + n + ")"), UtilsExtend::NumSplit(v)) << v;
  }
}

TEST_F(UtilsBindings, TextsNumeralsAndColours) {
  struct Case {
    const char* expression;
    std::string expected;
  };
  // NumShow cuts instead of rounding, so 1999 gives 1.9K, while DotLeft turns 1.005 into 1.01
  // although the nearest double lies just below 1.005. NumNagtive puts its prefix before a number
  // that keeps its own sign, hence "--5". The table given to Format carries n = 5 because Lua's
  // length operator is unreliable when a table has a nil inside.
  const Case cases[] = {
      {"UtilsExtend.NumShow(1999)", "1.9K"},
      {"UtilsExtend.NumSplit('1234567')", "1,234,567"},
      {"UtilsExtend.DotLeft(1.005)", "1.01"},
      {"UtilsExtend.DotLeft(2.5, 0)", UtilsExtend::DotLeft(2.5, 0)},
      {"UtilsExtend.NumStringDotLeft('12.345', 2)", "12.34"},
      {"UtilsExtend.NumNagtive(5, '+')", "+5"},
      {"UtilsExtend.NumNagtive(-5, '+', '-')", "--5"},
      {"UtilsExtend.SingleNumberToChinese(10)", "十"},
      {"UtilsExtend.MultiNumberToChinese(15)", "一十五"},
      {"UtilsExtend.MultiNumberToChinese(1.25)", "一点二五"},
      {"NumberToChinese.Convert(100010)", "一十万零一十"},
      {"UtilsExtend.Format({1, 'a', nil, true, 1.5, n = 5})",
       UtilsExtend::Format(std::vector<UtilsExtend::FormatItem>{std::int64_t{1}, std::string("a"), std::monostate{},
                                                                 true, 1.5})},
      {"UtilsExtend.Format(nil)", ""},
      {"UtilsExtend.Format({'x', 'y'}, ';')", "x;y"},
      {"UtilsExtend.ColorText('金币', 'yellow')", "<color=yellow>金币</color>"},
      {"UtilsExtend.FontSize('大', 30)", "<size=30>大</size>"},
      {"UtilsExtend.ColorToHex({r = 1, g = 0, b = 0})", "FF0000FF"},
      {"UtilsExtend.ColorToHex(UtilsExtend.HexToColor('11223380'))", "11223380"},
      {"UtilsExtend.FindDigit('lv12x3')", "123"},
      {"UtilsExtend.replaceAllDigt('a1b2')", "ab"},
      {"UtilsExtend.GapLine('abcd')", UtilsExtend::GapLine("abcd")},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
}

TEST_F(UtilsBindings, WhatThrowsInCppIsAScriptError) {
  scripts.MustRun(R"lua(
    local ok1, why1 = pcall(UtilsExtend.NumSplit, "abc")
    local ok2, why2 = pcall(UtilsExtend.SingleNumberToChinese, 11)
    local ok3, why3 = pcall(UtilsExtend.HexToColor, "12345")
    result = tostring(ok1 or ok2 or ok3)
  )lua");
  // The or-chain is false only if all three calls failed; a single success would turn it true.
  EXPECT_EQ(scripts.Global("result"), "false");
}

}  // namespace
}  // namespace vexora
