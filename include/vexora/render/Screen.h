#pragma once
// The screen the game draws to: its size in pixels and its density. The
// shell sets it (the window's or the offscreen target's size); until then
// it is 1280x720 at 96 dpi. Cameras take their aspect and pixel rectangles
// from it. Main thread only.

namespace vexora {

class Screen {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;
  static constexpr float kDefaultDpi = 96.0f;

  static int width();
  static int height();
  static float dpi();
  // Sizes below 1 are raised to 1, so no aspect is ever 0 or infinite.
  static void SetResolution(int width, int height);
  // A dpi that is not a positive number reads as the default.
  static void SetDpi(float dpi);
};

}  // namespace vexora
