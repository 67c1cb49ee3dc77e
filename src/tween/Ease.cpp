/*
 * Converts easing values to names and back through one table indexed by the enum value.
 */
#include "vexora/tween/Ease.h"

#include <array>

namespace vexora {

namespace {

// The order must match the enumerators of Ease, because both directions take the position as the
// value.
constexpr std::array<const char*, kEaseCount> kNames = {
    "Linear",    "InSine",     "OutSine",      "InOutSine",  "InQuad",    "OutQuad",      "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",    "OutQuart",  "InOutQuart",   "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",       "OutExpo",    "InOutExpo", "InCirc",       "OutCirc",
    "InOutCirc", "InBack",     "OutBack",      "InOutBack",  "InElastic", "OutElastic",   "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",
};

}  // namespace

// A value outside the table reads as "Linear".
const char* ToString(Ease ease) {
  const auto i = static_cast<std::size_t>(ease);
  return i < kNames.size() ? kNames[i] : "Linear";
}

// The match is exact, so "outquad" gives nullopt.
std::optional<Ease> ParseEase(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return static_cast<Ease>(i);
  return std::nullopt;
}

}  // namespace vexora
