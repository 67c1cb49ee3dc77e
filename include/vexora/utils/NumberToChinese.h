#pragma once
// Chinese numerals for amounts below one trillion, as the interface reads
// them aloud: 105 → 一百零五, 100010 → 一十万零一十, 1.25 → 一点二五.

#include <array>
#include <string>
#include <string_view>

namespace vexora {

class NumberToChinese {
 public:
  NumberToChinese() = delete;

  // The numeral of each digit 0–9.
  static constexpr std::array<std::string_view, 10> ChineseNumbers{"零", "一", "二", "三", "四",
                                                                   "五", "六", "七", "八", "九"};
  // The place word of each position counted from the right, ones first.
  // Twelve places: integer parts below 10^12.
  static constexpr std::array<std::string_view, 12> ChineseDigits{
      "", "十", "百", "千", "万", "十", "百", "千", "亿", "十", "百", "千"};

  // The reading of `number`: "负" for a negative value, the integer part,
  // then "点" and the decimals digit by digit when there are any. The value
  // is first written with 15 significant digits, so 0.1f widened to double
  // reads all of its digits. Zeros inside the integer part read once as 零,
  // zeros at the end of a group are silent, and a group word (万, 亿) is
  // written whenever its group holds a non-zero digit.
  // Throws std::out_of_range when the integer part has more than 12 digits
  // (infinities included) and std::invalid_argument for NaN.
  static std::string Convert(double number);

 private:
  static std::string ConvertInteger(std::string_view intStr);
  static std::string ConvertDecimal(std::string_view decStr);
};

}  // namespace vexora
