#pragma once

namespace vexora {

// How a canvas is placed: over everything in screen pixels, in front of a
// camera (drawn as an overlay when it has no camera), or in the world.
enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

}  // namespace vexora
