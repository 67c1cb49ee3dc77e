#pragma once
// Sets the scale factor of the root canvas on its object.
//   ConstantPixelSize   scaleFactor as set (1: one canvas unit per pixel)
//   ScaleWithScreenSize the reference resolution is scaled to the screen:
//     MatchWidthOrHeight blends, in log space, the width ratio (match 0)
//     and the height ratio (match 1); Expand takes the smaller ratio (the
//     whole reference stays visible), Shrink the larger.
// Applied whenever the canvas lays itself out.

#include "vexora/core/Behaviour.h"
#include "vexora/core/Vector2.h"

namespace vexora {

class CanvasScaler : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1.0f;
  Vector2 referenceResolution{800.0f, 600.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;
  float referencePixelsPerUnit = 100.0f;

  // The factor for a screen of this size.
  float ScaleFor(const Vector2& screen) const;
  // Sets the canvas's scale factor for the current screen.
  void Apply();

  void OnEnable() override;
};

}  // namespace vexora
