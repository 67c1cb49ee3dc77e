#pragma once
// Locale-independent number text for the ToString functions of the math
// types: always "." as the decimal separator, whatever the process locale.

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>

namespace vexora::detail {

// Appends `value` with exactly `decimals` digits after the point. The
// value's shortest decimal form is rounded, halves away from zero, so that
// what reads as 1.005 prints "1.01" and 0.125 prints "0.13". A value that
// rounds to zero has no minus sign ("0.00", not "-0.00"). NaN and the
// infinities read "NaN", "Infinity" and "-Infinity".
inline void AppendFixed(std::string& out, float value, int decimals) {
  if (std::isnan(value)) {
    out += "NaN";
    return;
  }
  if (std::isinf(value)) {
    out += value > 0 ? "Infinity" : "-Infinity";
    return;
  }
  // The shortest round-trip digits, then placed in plain notation by hand
  // (fixed-format to_chars would print the exact binary value of large
  // floats, 1e20f as 100000002004087734272).
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
  std::string text(buffer, result.ptr);
  std::size_t e = text.find('e');
  std::string digits;
  for (std::size_t i = 0; i < e; ++i) {
    if (text[i] != '.') digits += text[i];
  }
  int exponent = 0;
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
  // Digits before the decimal point.
  long point = static_cast<long>(exponent) + 1;
  std::string whole;
  std::string fraction;
  if (point <= 0) {
    whole = "0";
    fraction = std::string(static_cast<std::size_t>(-point), '0') + digits;
  } else if (static_cast<std::size_t>(point) >= digits.size()) {
    whole = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
  } else {
    whole = digits.substr(0, static_cast<std::size_t>(point));
    fraction = digits.substr(static_cast<std::size_t>(point));
  }
  bool round_up = fraction.size() > static_cast<std::size_t>(decimals) && fraction[decimals] >= '5';
  fraction.resize(static_cast<std::size_t>(decimals), '0');
  std::string kept = whole + fraction;
  if (round_up) {
    std::size_t i = kept.size();
    while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
    if (i == 0) {
      kept.insert(kept.begin(), '1');
    } else {
      ++kept[i - 1];
    }
  }
  bool is_zero = kept.find_first_not_of('0') == std::string::npos;
  if (std::signbit(value) && !is_zero) out += '-';
  std::size_t whole_len = kept.size() - static_cast<std::size_t>(decimals);
  out.append(kept, 0, whole_len);
  if (decimals > 0) {
    out += '.';
    out.append(kept, whole_len, std::string::npos);
  }
}

inline void AppendInt(std::string& out, long long value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

// "(a, b, c)" with each value fixed to `decimals`.
template <typename... F>
std::string FixedTuple(int decimals, F... values) {
  std::string out = "(";
  bool first = true;
  ((out += first ? "" : ", ", first = false, AppendFixed(out, values, decimals)), ...);
  out += ')';
  return out;
}

template <typename... I>
std::string IntTuple(I... values) {
  std::string out = "(";
  bool first = true;
  ((out += first ? "" : ", ", first = false, AppendInt(out, values)), ...);
  out += ')';
  return out;
}

}  // namespace vexora::detail
