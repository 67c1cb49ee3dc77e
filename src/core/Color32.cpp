/*
 * Converts float colours to byte channels, blends byte colours channel by channel and formats them
 * as text.
 */
#include "vexora/core/Color32.h"

#include <cmath>

#include "core/detail/TextFormat.h"

namespace vexora {
namespace {

std::uint8_t ToByte(float v) {
  // Clamping need not remove a NaN, and converting one to an integer is undefined.
  if (std::isnan(v)) return 0;
  // Halves go to the even number: 0.5 becomes 127.5 and then 128.
  return static_cast<std::uint8_t>(Mathf::Round(Mathf::Clamp01(v) * 255.0f));
}

// Truncated towards zero; an unclamped t that leaves 0..255 saturates.
std::uint8_t LerpByte(std::uint8_t x, std::uint8_t y, float t) {
  // From 10 to 20 at 0.25 this is 12.5, cut to 12.
  double v = std::trunc(x + (double(y) - x) * t);
  if (std::isnan(v)) return 0;
  if (v <= 0.0) return 0;
  if (v >= 255.0) return 255;
  return static_cast<std::uint8_t>(v);
}

}  // namespace

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32 Color32::Lerp(const Color32& x, const Color32& y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }

Color32 Color32::LerpUnclamped(const Color32& x, const Color32& y, float t) {
  return {LerpByte(x.r, y.r, t), LerpByte(x.g, y.g, t), LerpByte(x.b, y.b, t), LerpByte(x.a, y.a, t)};
}

std::string ToString(const Color32& c) { return "RGBA" + detail::IntTuple(int(c.r), int(c.g), int(c.b), int(c.a)); }

}  // namespace vexora
