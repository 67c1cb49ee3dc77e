#pragma once
// The easing curves of a tween: Robert Penner's functions. Each maps the
// time fraction t in [0, 1] to a progress that is 0 at t = 0 and 1 at t = 1
// (back and elastic overshoot in between).

#include <optional>
#include <string_view>

#include <cstdint>

namespace vexora {

enum class Ease : std::uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// "Linear", "InOutSine", ...
const char* ToString(Ease ease);
// The ease of that name; absent for an unknown name.
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace vexora
