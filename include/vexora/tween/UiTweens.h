#pragma once
// Tween shortcuts on interface widgets, each with the widget as its target.

#include "vexora/tween/Tween.h"

namespace vexora {

class Image;

class UiTweens {
 public:
  // The fill amount of a filled image (clamped to 0..1 by the image).
  static Tween FillAmount(Image* image, float end, float duration);
};

}  // namespace vexora
