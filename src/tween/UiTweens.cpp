#include "vexora/tween/UiTweens.h"

#include "vexora/tween/TweenManager.h"
#include "vexora/ui/Image.h"

namespace vexora {

Tween UiTweens::FillAmount(Image* image, float end, float duration) {
  if (!image) return {};
  return TweenManager::To<float>([image] { return image->fillAmount(); },
                                 [image](float v) { image->SetFillAmount(v); }, end, duration)
      .SetTarget(image);
}

}  // namespace vexora
