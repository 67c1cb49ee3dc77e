/*
 * Turns numbers, lists and colours into display text and reads some of them back. The short-amount
 * functions share one table-driven routine that cuts decimals, whereas DotLeft rounds them on a
 * decimal digit string. Text is walked by UTF-8 code point wherever characters are counted,
 * trimmed or removed, so multi-byte characters stay whole. Functions that parse text throw
 * invalid_argument for malformed input and out_of_range for integers beyond 32 bits. Nothing here
 * keeps state between calls.
 */
#include "vexora/utils/UtilsExtendFormat.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "utils/detail/DecimalDigits.h"
#include "utils/detail/UnicodeDigit.h"
#include "utils/detail/Utf8.h"
#include "vexora/utils/NumberToChinese.h"
#include "vexora/core/HexDigit.h"

namespace vexora::UtilsExtend {
namespace {

// |v| without overflow: the minimum 64-bit value has no signed negation.
std::uint64_t Magnitude(std::int64_t v) {
  // Unsigned subtraction wraps modulo 2^64, so the minimum value gives 2^63 exactly.
  return v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

template <class Integer>
std::string DecimalText(Integer v) {
  // The longest 64-bit decimal text has 20 characters, sign included, so to_chars has room for
  // every value and its error code needs no check.
  std::array<char, 24> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
  return std::string(buffer.data(), result.ptr);
}

// ShortAmount never reads the first row's divisor and suffix, nor the last row's upTo, so that 0
// is only a filler.
struct AmountUnit {
  std::uint64_t upTo;  // inclusive upper bound of the row
  double divisor;
  std::string_view suffix;
};

// Rows of a short-amount table, smallest first; the last row is open-ended.
template <std::size_t N>
std::string ShortAmount(std::int64_t text, const std::array<AmountUnit, N>& rows) {
  const std::uint64_t a = Magnitude(text);
  std::string result = text < 0 ? "-" : "";
  // Amounts in the first row are written in full, without a unit: 1'000 stays "1000" in the Latin
  // table.
  if (a <= rows[0].upTo) return result + DecimalText(a);
  // Stops at the last row whatever its bound. Bounds are inclusive, so 1'000'000 still belongs to
  // the K row and 1'000'001 is the first in the M row.
  std::size_t row = 1;
  while (row + 1 < N && a > rows[row].upTo) ++row;
  const double quotient = static_cast<double>(a) / rows[row].divisor;
  // The quotient is cut and not rounded, so 999'999 shows as "999.9K" and never reaches "1000.0K".
  result += NumStringDotLeft(detail::GeneralText15(quotient), 1);
  result += rows[row].suffix;
  return result;
}

constexpr std::array<AmountUnit, 4> kLatinUnits{
    {{1'000, 1, ""}, {1'000'000, 1e3, "K"}, {1'000'000'000, 1e6, "M"}, {0, 1e9, "B"}}};
// The bounds end in nines so that the unit changes exactly at the round number: 9'999 is written
// in full and 10'000 is the first amount in 万.
constexpr std::array<AmountUnit, 4> kChineseUnits{
    {{9'999, 1, ""}, {99'999'999, 1e4, "万"}, {999'999'999'999, 1e8, "亿"}, {0, 1e12, "万亿"}}};

std::string Grouped(std::int64_t text) {
  if (text == 0) return "0";
  const std::string digits = DecimalText(Magnitude(text));
  std::string result = text < 0 ? "-" : "";
  // The first group takes the odd digits: 1234567 has seven, so head is 1 and the result is
  // "1,234,567". A length divisible by three needs a head of 3, since a head of 0 would put a
  // comma in front.
  const std::size_t head = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  result.append(digits, 0, head);
  for (std::size_t i = head; i < digits.size(); i += 3) {
    result += ',';
    result.append(digits, i, 3);
  }
  return result;
}

bool IsAsciiWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A 32-bit integer as the number parser reads one: white space around it,
// one leading sign, decimal digits 0–9.
std::int32_t ParseInt32(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsAsciiWhite(text[begin])) ++begin;
  while (end > begin && IsAsciiWhite(text[end - 1])) --end;
  bool negative = false;
  if (begin < end && (text[begin] == '-' || text[begin] == '+')) negative = text[begin++] == '-';
  // Empty text, white space alone and a lone sign all end here.
  if (begin == end) throw std::invalid_argument("not an integer: \"" + std::string(text) + "\"");
  // Saturates just past the largest magnitude, so the product never wraps.
  constexpr std::uint64_t kLimit = std::uint64_t{1} << 31;
  std::uint64_t value = 0;
  for (std::size_t i = begin; i < end; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9')
      throw std::invalid_argument("not an integer: \"" + std::string(text) + "\"");
    // Once above the limit the value stays there, but the loop goes on checking characters. An
    // overlong number with a stray letter is therefore reported as malformed, not as out of range.
    value = std::min(value * 10 + static_cast<std::uint64_t>(c - '0'), kLimit + 1);
  }
  // The negative side reaches one further: 2147483648 is accepted only with a minus sign.
  if (value > (negative ? kLimit : kLimit - 1)) {
    throw std::out_of_range("integer beyond 32 bits: \"" + std::string(text) + "\"");
  }
  // Negated in 64 bits because 2147483648 does not fit a positive 32-bit integer.
  return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(value))
                  : static_cast<std::int32_t>(value);
}

std::string Encode(const FormatItem& item) {
  struct Encoder {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(std::int64_t v) const { return DecimalText(v); }
    // The JSON library's own number text, so Format agrees with the JSON
    // encoder everywhere else (1.0 → "1.0", NaN → "null").
    std::string operator()(double v) const { return nlohmann::json(v).dump(); }
    // Strings go in as they are, without the quotes or escapes that JSON would add.
    std::string operator()(const std::string& v) const { return v; }
  };
  return std::visit(Encoder{}, item);
}

// Removes, from both ends, every code point that occurs in `set`.
std::string TrimCodePoints(const std::string& text, std::string_view set) {
  // Both texts are split into views of whole code points. Comparing single bytes could match part
  // of a multi-byte character and cut it in two.
  std::vector<std::string_view> members;
  for (std::size_t pos = 0; pos < set.size();) {
    const std::size_t length = detail::utf8::Decode(set, pos).length;
    members.push_back(set.substr(pos, length));
    pos += length;
  }
  const auto inSet = [&](std::string_view unit) {
    return std::find(members.begin(), members.end(), unit) != members.end();
  };
  std::vector<std::string_view> units;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = detail::utf8::Decode(text, pos).length;
    units.emplace_back(text.data() + pos, length);
    pos += length;
  }
  std::size_t first = 0;
  std::size_t last = units.size();
  while (first < last && inSet(units[first])) ++first;
  while (last > first && inSet(units[last - 1])) --last;
  // With everything trimmed away, units[first] would lie past the end, so this return must come
  // first.
  if (first == last) return {};
  // The views point into text, so pointer differences turn the surviving units back into byte
  // offsets.
  const std::size_t from = static_cast<std::size_t>(units[first].data() - text.data());
  const std::size_t to =
      static_cast<std::size_t>(units[last - 1].data() - text.data()) + units[last - 1].size();
  return text.substr(from, to - from);
}

// A channel times 255 as the engine computes it: a single-precision product
// rounded half to even. Out of the 32-bit range it saturates, NaN gives 0.
std::int32_t ChannelValue(float channel) {
  const double product = channel * 255.0f;
  if (std::isnan(product)) return 0;
  // Floor keeps the fraction between 0 and 1 for negative products too. A channel of 0.5 gives
  // 127.5; the whole part 127 is odd, so it rounds to 128.
  const double whole = std::floor(product);
  const double fraction = product - whole;
  double rounded = whole;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) rounded = whole + 1;
  // The limits are tested before the cast, because converting a double outside the integer's range
  // is undefined.
  if (rounded >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (rounded <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(rounded);
}

// At least two upper-case hex digits; a negative value as its 32-bit two's complement.
std::string HexX2(std::int32_t value) {
  // Eight characters hold the largest 32-bit value, so the conversion cannot run out of room: -1
  // gives "FFFFFFFF".
  std::array<char, 8> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                    static_cast<std::uint32_t>(value), 16);
  std::string text(buffer.data(), result.ptr);
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Pads only a single digit: 7 becomes "07", while 510 keeps its three digits, "1FE".
  return text.size() < 2 ? "0" + text : text;
}

}  // namespace

std::string NumShow(std::int64_t text) { return ShortAmount(text, kLatinUnits); }

std::string NumShowChinese(std::int64_t text) { return ShortAmount(text, kChineseUnits); }

// Keeps at most `left` characters after the last point, with no rounding and no padding: "3.14159"
// with 2 gives "3.14". Text without a point comes back unchanged.
std::string NumStringDotLeft(std::string_view num, int left) {
  const auto point = num.rfind('.');
  if (point == std::string_view::npos) return std::string(num);
  std::size_t end = point + 1;
  for (int kept = 0; kept < left && end < num.size(); ++kept) {
    end += detail::utf8::Decode(num, end).length;
  }
  return std::string(num.substr(0, end));
}

std::string DotLeft(double text, int leftDot) {
  // Zero is written without decimals whatever leftDot is, unlike a small value that rounds to
  // zero: 0.001 with 2 decimals gives "0.00".
  if (text == 0) return "0";
  if (std::isnan(text)) return "NaN";
  if (std::isinf(text)) return text > 0 ? "Infinity" : "-Infinity";
  const int decimals = std::max(leftDot, 0);
  // Rounding works on 15 significant decimal digits, so binary noise beyond them does not decide
  // it. The point counts the digits before the decimal point: 2.345 has digits 2345 and point 1.
  detail::DecimalDigits value = detail::SignificantDigits(std::fabs(text), 15);
  std::string& digits = value.digits;
  // Round half away from zero at the last kept decimal.
  const int keep = value.point + decimals;
  // The first digit lies more than one place past the last kept decimal, so it cannot round up:
  // 0.0006 with 2 decimals has point -3 and keep -1.
  if (keep < 0) {
    digits.clear();
  } else if (static_cast<std::size_t>(keep) < digits.size()) {
    const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (up) {
      while (!digits.empty() && digits.back() == '9') digits.pop_back();
      // The carry ran through every kept digit, so the number gains a place: 9.996 with 2 decimals
      // leaves 999, which becomes 1 with point 2 and prints as "10.00".
      if (digits.empty()) {
        digits = "1";
        ++value.point;
      } else {
        ++digits.back();
      }
    }
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  if (digits.empty()) value.point = 0;

  // Positions outside the stored digits read as zero. This fills the gap after the point in 0.01
  // and restores zeros that were stripped from the end.
  const auto digitAt = [&](int index) {
    return index >= 0 && static_cast<std::size_t>(index) < digits.size()
               ? digits[static_cast<std::size_t>(index)]
               : '0';
  };
  // The sign is dropped when nothing is left after rounding, so -0.001 with 2 decimals gives
  // "0.00".
  std::string result = (text < 0 && !digits.empty()) ? "-" : "";
  if (value.point <= 0) {
    result += '0';
  } else {
    for (int i = 0; i < value.point; ++i) result += digitAt(i);
  }
  if (decimals > 0) {
    result += '.';
    for (int i = 0; i < decimals; ++i) result += digitAt(value.point + i);
  }
  return result;
}

std::string NumSplit(std::int32_t text) { return Grouped(text); }

std::string NumSplit(std::int64_t text) { return Grouped(text); }

// Text must hold a 32-bit integer, although Grouped takes 64 bits. Empty text gives empty text,
// but blank text throws in ParseInt32.
std::string NumSplit(std::string_view text) {
  if (text.empty()) return {};
  return Grouped(ParseInt32(text));
}

// The number keeps its own minus sign after the prefix: -5 with the prefix "v" gives "v-5". Zero
// takes the plus prefix.
std::string NumNagtive(std::int64_t num, std::string_view plus, std::string_view nagtive) {
  std::string result(num < 0 ? nagtive : plus);
  return result + DecimalText(num);
}

std::string NumNagtive(std::int32_t num, std::string_view plus, std::string_view nagtive) {
  // The cast selects the 64-bit overload; without it this function would call itself without end.
  return NumNagtive(static_cast<std::int64_t>(num), plus, nagtive);
}

std::string SingleNumberToChinese(int num) {
  // The negative test comes first because the cast would turn a negative number into a huge index.
  if (num < 0 || static_cast<std::size_t>(num) >= numberChineseDictionary.size()) {
    throw std::out_of_range("no Chinese numeral for " + DecimalText(num));
  }
  return std::string(numberChineseDictionary[static_cast<std::size_t>(num)]);
}

std::string MultiNumberToChinese(std::int32_t num) { return NumberToChinese::Convert(num); }
std::string MultiNumberToChinese(std::int64_t num) {
  return NumberToChinese::Convert(static_cast<double>(num));
}
std::string MultiNumberToChinese(float num) { return NumberToChinese::Convert(num); }
std::string MultiNumberToChinese(double num) { return NumberToChinese::Convert(num); }
std::string MultiNumberToChinese(std::int16_t num) { return NumberToChinese::Convert(num); }

std::string Format(const std::vector<FormatItem>* list, std::string_view format) {
  if (list == nullptr) return {};
  std::string joined;
  for (const auto& item : *list) {
    joined += Encode(item);
    joined += format;
  }
  // The loop leaves a separator at the end, which the trim removes: a and b with ", " become "a,
  // b, " and then "a, b". The trim sees only the joined text, so separator characters at the outer
  // ends of the first and last items go as well.
  return TrimCodePoints(joined, format);
}

std::string Format(const std::vector<FormatItem>& list, std::string_view format) {
  return Format(&list, format);
}

std::string replaceAllDigt(std::string_view line) {
  std::string result;
  result.reserve(line.size());
  for (std::size_t pos = 0; pos < line.size();) {
    const auto cp = detail::utf8::Decode(line, pos);
    if (!detail::IsDecimalDigit(cp.value)) result.append(line, pos, cp.length);
    pos += cp.length;
  }
  return result;
}

// Joins all digits of the name into one number, wherever they stand: "a1b2" gives 12. A name
// without digits gives 0, and a minus sign is ignored.
int FindDigit(std::string_view name) {
  std::string digits;
  bool foreign = false;
  for (std::size_t pos = 0; pos < name.size();) {
    const auto cp = detail::utf8::Decode(name, pos);
    if (detail::IsDecimalDigit(cp.value)) {
      // A digit longer than one byte is not 0-9. It is noted here so that the error can quote the
      // whole name.
      foreign = foreign || cp.length != 1;
      digits.append(name, pos, cp.length);
    }
    pos += cp.length;
  }
  if (digits.empty()) return 0;
  if (foreign)
    throw std::invalid_argument("digits other than 0-9 in \"" + std::string(name) + "\"");
  return ParseInt32(digits);
}

// With a gap of 2, "abcdefgh" becomes "ab", "cde" and "fgh" on three lines. A gap of 0 or less
// puts a line break before every character, the first included.
std::string StringSplitByGap(std::string_view str, int gap) {
  std::string result;
  // The gap is raised to at least 1 here only to avoid dividing by zero.
  result.reserve(str.size() + str.size() / static_cast<std::size_t>(std::max(gap, 1)) + 1);
  int counter = 0;
  for (std::size_t pos = 0; pos < str.size();) {
    const std::size_t length = detail::utf8::Decode(str, pos).length;
    if (counter < gap) {
      ++counter;
    } else {
      // The counter restarts at 0 although this character is written,
      // which is why later lines are one longer than the first.
      result += '\n';
      counter = 0;
    }
    result.append(str, pos, length);
    pos += length;
  }
  return result;
}

std::string GapLine(std::string_view line, int gap) { return StringSplitByGap(line, gap); }

// The colour goes into the tag as given, so a caller passing ColorToHex output must add the "#"
// itself.
std::string ColorText(std::string_view tx, std::string_view color) {
  std::string result = "<color=";
  result.append(color).append(">").append(tx).append("</color>");
  return result;
}

std::string FontSize(std::string_view tx, int size) {
  std::string result = "<size=" + DecimalText(size) + ">";
  result.append(tx).append("</size>");
  return result;
}

std::string ColorToHex(const Color& color) {
  return HexX2(ChannelValue(color.r)) + HexX2(ChannelValue(color.g)) +
         HexX2(ChannelValue(color.b)) + HexX2(ChannelValue(color.a));
}

// Six digits leave alpha at 1; from eight on, the first four pairs are read and the rest is
// ignored. There is no room for a leading "#": "#FF0000" has seven characters and throws.
Color HexToColor(std::string_view hex) {
  // Seven characters would leave the alpha pair half read.
  if (hex.size() < 6 || hex.size() == 7) {
    throw std::invalid_argument("not a colour hex code: \"" + std::string(hex) + "\"");
  }
  std::array<float, 4> channels{1, 1, 1, 1};
  const std::size_t pairs = hex.size() == 6 ? 3 : 4;
  for (std::size_t i = 0; i < pairs; ++i) {
    const int high = HexDigitValue(hex[2 * i]);
    const int low = HexDigitValue(hex[2 * i + 1]);
    if (high < 0 || low < 0) {
      throw std::invalid_argument("not a colour hex code: \"" + std::string(hex) + "\"");
    }
    channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace vexora::UtilsExtend
