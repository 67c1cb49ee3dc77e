/*
 * Splits a double into its significant digits and the place of the decimal point, then lays those
 * out as positional text. GeneralText15 chains the two steps with 15 digits.
 */
#include "utils/detail/DecimalDigits.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cstdlib>
#include <system_error>

namespace vexora::detail {

DecimalDigits SignificantDigits(double magnitude, int precision) {
  assert(magnitude >= 0 && precision >= 1 && precision <= 17);
  // "d.ddde±XX": the longest is 17 digits, point, "e-324".
  std::array<char, 32> buffer{};
  // Scientific format counts digits after the point, hence precision - 1.
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                          std::chars_format::scientific, precision - 1);
  assert(error == std::errc{});
  (void)error;
  DecimalDigits result;
  const char* p = buffer.data();
  for (; p != end && *p != 'e'; ++p) {
    if (*p != '.') result.digits.push_back(*p);
  }
  // to_chars writes no terminator; the zero-filled buffer is what ends the exponent for atoi.
  const int exponent = std::atoi(p + 1);
  while (!result.digits.empty() && result.digits.back() == '0') result.digits.pop_back();
  if (result.digits.empty()) return {};
  // 1250 prints as 1.25e+03, which is 0.125 × 10^4, so point is 4.
  result.point = exponent + 1;
  return result;
}

std::string PlainText(const DecimalDigits& value) {
  const auto& digits = value.digits;
  if (digits.empty()) return "0";
  const int count = static_cast<int>(digits.size());
  // Digits "125" give "0.00125" at point -2, "12500" at point 5 and "12.5" at point 2.
  if (value.point <= 0)
    return "0." + std::string(static_cast<std::size_t>(-value.point), '0') + digits;
  if (value.point >= count)
    return digits + std::string(static_cast<std::size_t>(value.point - count), '0');
  return digits.substr(0, static_cast<std::size_t>(value.point)) + "." +
         digits.substr(static_cast<std::size_t>(value.point));
}

std::string GeneralText15(double magnitude) { return PlainText(SignificantDigits(magnitude, 15)); }

}  // namespace vexora::detail
