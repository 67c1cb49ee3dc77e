#pragma once
// UtilsExtend, formatting theme: the texts the interface shows for numbers
// (short amounts with K/M/B or Chinese myriad units, grouping, fixed
// decimals, signed prefixes, Chinese numerals), rich-text tags, colour hex
// codes and a few small text operations.
//
// Every function is pure. Decimal texts always use "." and grouped numbers
// always use ",", whatever the process locale. Texts are UTF-8; "character"
// below means a code point (a malformed byte counts as one). The few
// functions that throw say so; none of them changes any state.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "vexora/core/Color.h"

namespace vexora::UtilsExtend {

// 0–10 as Chinese numerals, indexed by the value.
inline constexpr std::array<std::string_view, 11> numberChineseDictionary{
    "零", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};

// --- Short amounts -------------------------------------------------------

// Up to 1000 as is, then K (thousands), M (millions), B (billions), each
// bound inclusive (1000000 → "1000K"). Decimals are cut to one, never
// rounded (1999 → "1.9K"), and a whole quotient has no point (2000 → "2K").
std::string NumShow(std::int64_t text);
inline std::string NumShow(std::int32_t text) { return NumShow(static_cast<std::int64_t>(text)); }

// As NumShow with Chinese units: up to 9999 as is, then 万 (10^4),
// 亿 (10^8) and 万亿 (10^12).
std::string NumShowChinese(std::int64_t text);
inline std::string NumShowChinese(std::int32_t text) {
  return NumShowChinese(static_cast<std::int64_t>(text));
}

// `num` cut to at most `left` characters after its last "."; a text
// without "." is returned unchanged. With `left` <= 0 the point stays at
// the end ("12.345", 0 → "12."). Cuts, never rounds.
std::string NumStringDotLeft(std::string_view num, int left = 1);

// Exactly `leftDot` decimals (none and no point when `leftDot` <= 0),
// rounded half away from zero on the value's 15 significant digits, so
// 1.005 with 2 gives "1.01". Exactly 0 gives "0"; a value that rounds to
// zero has no sign. NaN and infinities give "NaN", "Infinity", "-Infinity".
std::string DotLeft(double text, int leftDot = 2);

// --- Grouping and signs --------------------------------------------------

// Digits grouped by three with ",", leading "-" kept; 0 gives "0".
std::string NumSplit(std::int32_t text);
std::string NumSplit(std::int64_t text);
// "" gives ""; anything else is read as a 32-bit integer (surrounding
// white space and one leading sign allowed) and grouped as above.
// Throws std::invalid_argument for text that is not an integer and
// std::out_of_range for one beyond 32 bits.
std::string NumSplit(std::string_view text);

// `nagtive` + num for a negative `num`, `plus` + num otherwise (0 takes
// `plus`). The number keeps its own "-": (-5, "+", "-") gives "--5".
std::string NumNagtive(std::int64_t num, std::string_view plus, std::string_view nagtive = "");
std::string NumNagtive(std::int32_t num, std::string_view plus, std::string_view nagtive = "");

// --- Chinese numerals ----------------------------------------------------

// numberChineseDictionary[num]; throws std::out_of_range outside 0–10.
std::string SingleNumberToChinese(int num);

// NumberToChinese::Convert of the value widened to double (it throws the
// same errors). A float reads every digit of its double image.
std::string MultiNumberToChinese(std::int32_t num);
std::string MultiNumberToChinese(std::int64_t num);
std::string MultiNumberToChinese(float num);
std::string MultiNumberToChinese(double num);
std::string MultiNumberToChinese(std::int16_t num);

// --- Text helpers --------------------------------------------------------

// One value of a Format list: monostate is the absent value. A text is
// written verbatim, anything else as its compact JSON text ("null", "true",
// 1, 1.5). Structured values are passed as their JSON text.
using FormatItem = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

// The encodings joined by `format`, with every character of `format`
// removed from both ends of the result, including characters that belong to
// the first or last element. An absent list gives "".
std::string Format(const std::vector<FormatItem>* list, std::string_view format = ",");
std::string Format(const std::vector<FormatItem>& list, std::string_view format = ",");

// `line` without its decimal-digit characters (any Unicode decimal digit).
std::string replaceAllDigt(std::string_view line);

// The decimal-digit characters of `name`, in order, read as one integer;
// 0 when there are none. Throws std::out_of_range when they exceed 32 bits
// and std::invalid_argument when one of them is not 0–9.
int FindDigit(std::string_view name);

// Line breaks ("\n") inserted so that the first line holds `gap` characters
// and every later line `gap` + 1. With `gap` <= 0 every character is
// preceded by a line break.
std::string StringSplitByGap(std::string_view str, int gap = 50);
// StringSplitByGap with another default.
std::string GapLine(std::string_view line, int gap = 2);

// "<color=" + color + ">" + tx + "</color>", colour text unchanged.
std::string ColorText(std::string_view tx, std::string_view color);
// "<size=" + size + ">" + tx + "</size>".
std::string FontSize(std::string_view tx, int size);

// Eight upper-case hex digits RRGGBBAA. Each channel times 255 (in single
// precision) is rounded half to even and not clamped: above 255 it writes
// more digits, below 0 the eight digits of its 32-bit two's complement.
// Beyond the 32-bit range a channel saturates; NaN counts as 0.
std::string ColorToHex(const Color& color);

// Six hex digits (opaque) or at least eight (RRGGBBAA, the rest ignored),
// either case, no leading "#"; each byte divided by 255. Throws
// std::invalid_argument for any other length or a pair that is not hex.
Color HexToColor(std::string_view hex);

}  // namespace vexora::UtilsExtend
