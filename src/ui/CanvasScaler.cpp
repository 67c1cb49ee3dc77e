/*
 * Turns the screen size into one scale factor for a root canvas that is not in world space. Apply
 * reads the current size, lets ScaleFor choose the factor and writes it to the canvas; OnEnable
 * runs it.
 */
#include "vexora/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "vexora/render/Screen.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Mathf.h"
#include "vexora/ui/Canvas.h"

namespace vexora {

float CanvasScaler::ScaleFor(const Vector2& screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  const float wr = screen.x / referenceResolution.x;
  const float hr = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(wr, hr);
    case ScreenMatchMode::Shrink:
      return std::max(wr, hr);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
      const float t = Mathf::Clamp01(matchWidthOrHeight);
      // Blending logarithms lets opposite ratios cancel: wr 2, hr 0.5 and t 0.5 average the logs 1
      // and -1 to 0, giving 1, where a plain average gives 1.25.
      return std::pow(2.0f, Mathf::LerpUnclamped(std::log2(wr), std::log2(hr), t));
    }
  }
}

void CanvasScaler::Apply() {
  Canvas* canvas = GetComponent<Canvas>();
  if (!canvas || !canvas->isRootCanvas()) return;
  if (canvas->renderMode == RenderMode::WorldSpace) return;
  canvas->referencePixelsPerUnit = referencePixelsPerUnit;
  canvas->SetScaleFactor(ScaleFor(Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()))));
}

void CanvasScaler::OnEnable() {
  Apply();
  Canvas::SetOrderDirty();
}

}  // namespace vexora
