#pragma once
// The tints of a selectable's target graphic in each of its states.

#include "vexora/core/Color.h"

namespace vexora {

struct ColorBlock {
  Color normalColor = Color::white;
  Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
  Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
  Color selectedColor{0.9608f, 0.9608f, 0.9608f, 1};
  Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.5f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;
};

}  // namespace vexora
