/*
 * Spells a number in Chinese: a minus word if negative, the integer part by place value and, after
 * a point, the decimals digit by digit. Convert turns the absolute value into text, splits it at
 * the point and passes the halves to ConvertInteger and ConvertDecimal.
 */
#include "vexora/utils/NumberToChinese.h"

#include <cmath>
#include <stdexcept>

#include "utils/detail/DecimalDigits.h"

namespace vexora {

std::string NumberToChinese::Convert(double number) {
  if (std::isnan(number)) throw std::invalid_argument("NumberToChinese: NaN has no reading");
  if (std::isinf(number))
    throw std::out_of_range("NumberToChinese: value beyond 12 integer digits");
  const std::string text = detail::GeneralText15(std::fabs(number));
  std::string result = number < 0 ? "负" : "";
  const auto point = text.find('.');
  if (point == std::string::npos) return result + ConvertInteger(text);
  result += ConvertInteger(std::string_view(text).substr(0, point));
  result += "点";
  result += ConvertDecimal(std::string_view(text).substr(point + 1));
  return result;
}

std::string NumberToChinese::ConvertInteger(std::string_view intStr) {
  // Leading zeros are not read. Nothing but zeros, or no digits, reads as a single zero.
  const auto first = intStr.find_first_not_of('0');
  if (first == std::string_view::npos) return std::string(ChineseNumbers[0]);
  intStr.remove_prefix(first);
  if (intStr.size() > ChineseDigits.size()) {
    throw std::out_of_range("NumberToChinese: value beyond 12 integer digits");
  }
  const std::size_t count = intStr.size();
  std::string result;
  bool pendingZero = false;    // zeros seen since the last written digit
  bool groupHasDigit = false;  // a non-zero digit in the current group of four
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t place = count - 1 - i;
    const int digit = intStr[i] - '0';
    if (digit != 0) {
      // A run of zeros becomes one zero word, written only once a later digit follows: 1005 gets
      // one before the 5, 1500 gets none.
      if (pendingZero) result += ChineseNumbers[0];
      pendingZero = false;
      groupHasDigit = true;
      result += ChineseNumbers[static_cast<std::size_t>(digit)];
      result += ChineseDigits[place];
    } else {
      pendingZero = true;
      // In 100000 the zero at place 4 still writes that place's word, because its group holds the
      // 1. In 100000000 places 4 to 7 are all zero and write none.
      if (place % 4 == 0 && place > 0 && groupHasDigit) {
        // Zeros closing a group are silent; its word is still due.
        pendingZero = false;
        result += ChineseDigits[place];
      }
    }
    if (place % 4 == 0) groupHasDigit = false;
  }
  return result;
}

std::string NumberToChinese::ConvertDecimal(std::string_view decStr) {
  std::string result;
  for (const char c : decStr) result += ChineseNumbers[static_cast<std::size_t>(c - '0')];
  return result;
}

}  // namespace vexora
