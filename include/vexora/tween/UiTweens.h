#pragma once
// Tween shortcuts on interface widgets, each with the widget as its target.

#include "vexora/tween/Tween.h"

namespace vexora {

class Graphic;
class Image;
class Scrollbar;

class UiTweens {
 public:
  // The alpha of a graphic's colour (an image's, a text label's); the other
  // channels stay as they are at each step.
  static Tween Fade(Graphic* graphic, float end, float duration);
  // The fill amount of a filled image (clamped to 0..1 by the image).
  static Tween FillAmount(Image* image, float end, float duration);
  // The size of a scrollbar's handle (clamped to 0..1 by the scrollbar).
  static Tween Size(Scrollbar* scrollbar, float end, float duration);
};

}  // namespace vexora
