#pragma once
// Decimal digits of a double, computed without the C locale or iostreams so
// that every text reads "." as the decimal point on any device.

#include <string>

namespace vexora::detail {

// A non-negative value as 0.d1d2…dn × 10^point.
struct DecimalDigits {
  std::string digits;  // first digit non-zero, no trailing zeros; empty for zero
  int point = 0;
};

// `magnitude` (finite, >= 0) correctly rounded to `precision` (1–17)
// significant digits, ties to even as the exact binary value decides.
DecimalDigits SignificantDigits(double magnitude, int precision);

// Positional text without exponent or trailing zeros: "0", "12", "0.001".
std::string PlainText(const DecimalDigits& value);

// The general 15-digit form of a finite value's magnitude, always positional.
std::string GeneralText15(double magnitude);

}  // namespace vexora::detail
