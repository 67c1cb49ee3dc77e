#include "vexora/core/ToText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vexora::detail {
namespace {

// Writes the shortest round-trip digits of `value` in the general format of
// the scripts' runtime. `precision` is the digit count below which a number
// never switches to exponent form for being large (15 for double, 7 for float).
template <class F>
std::string GeneralText(F value, int precision) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

  // to_chars never looks at the locale; its scientific form is
  // "[-]d[.ddd]e(+|-)xx" with the shortest digits that read back exactly.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string_view sci(buffer, static_cast<std::size_t>(result.ptr - buffer));

  const bool negative = sci.front() == '-';
  const std::size_t e_pos = sci.find('e');
  std::string digits;
  for (char c : sci.substr(negative ? 1 : 0, e_pos - (negative ? 1 : 0))) {
    if (c != '.') digits += c;
  }
  int exponent = 0;
  {
    std::string_view exp_text = sci.substr(e_pos + 1);
    if (!exp_text.empty() && exp_text.front() == '+') exp_text.remove_prefix(1);
    std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);
  }

  std::string out;
  if (negative) out += '-';
  if (value == 0) {  // "0" or "-0"
    out += '0';
    return out;
  }

  const int count = static_cast<int>(digits.size());
  const int scale = exponent + 1;  // digits left of the decimal point
  if (scale > std::max(count, precision) || scale < -3) {
    out += digits[0];
    if (count > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
  } else if (scale <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-scale), '0');
    out += digits;
  } else if (scale >= count) {
    out += digits;
    out.append(static_cast<std::size_t>(scale - count), '0');
  } else {
    out.append(digits, 0, static_cast<std::size_t>(scale));
    out += '.';
    out.append(digits, static_cast<std::size_t>(scale));
  }
  return out;
}

}  // namespace

std::string DoubleText(double value) { return GeneralText(value, 15); }

std::string FloatText(float value) { return GeneralText(value, 7); }

std::string SignedText(long long value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string UnsignedText(unsigned long long value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string CharsText(const char* text) { return text == nullptr ? std::string("Null") : std::string(text); }

std::string CharsText(const char8_t* text) {
  if (text == nullptr) return "Null";
  const std::u8string_view view(text);
  return std::string(view.begin(), view.end());
}

}  // namespace vexora::detail
