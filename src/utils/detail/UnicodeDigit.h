#pragma once
// Unicode decimal digits (general category Nd).

namespace vexora::detail {

// True for every code point of category Nd (Unicode 14), not only '0'–'9'.
bool IsDecimalDigit(char32_t codePoint);

}  // namespace vexora::detail
