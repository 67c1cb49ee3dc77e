#pragma once
// Float colours to SDL's 8-bit channels, rounded, clamped to [0, 1].

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdint>

#include "vexora/core/Color.h"

namespace vexora::detail {

inline std::uint8_t Channel8(float v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<std::uint8_t>(std::lround(v * 255.0f));
}

inline SDL_Color ToSdl(const Color& c) { return {Channel8(c.r), Channel8(c.g), Channel8(c.b), Channel8(c.a)}; }

}  // namespace vexora::detail
