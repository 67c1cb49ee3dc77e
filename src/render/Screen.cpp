/*
 * Holds the process-wide screen size and dpi, starting from defaults.
 */
#include "vexora/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace vexora {

namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
float g_dpi = Screen::kDefaultDpi;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
float Screen::dpi() { return g_dpi; }

// Sizes below 1 become 1, so width() and height() can be used as divisors.
void Screen::SetResolution(int width, int height) {
  g_width = std::max(width, 1);
  g_height = std::max(height, 1);
}

// NaN, infinity, zero and negative values fall back to the default.
void Screen::SetDpi(float dpi) { g_dpi = std::isfinite(dpi) && dpi > 0 ? dpi : kDefaultDpi; }

}  // namespace vexora
