#pragma once
// UtilsExtend, geometry theme: positions through the main camera and the
// input.
//
// Screen points are pixels from the bottom-left corner with depth 0. The
// pointer is the first active touch, else the mouse. Main thread only.

#include "vexora/core/Vector2.h"

namespace vexora {
class Transform;
}  // namespace vexora

namespace vexora::UtilsExtend {

// The pointer in `parent`'s local space (x and y of the local point). With
// worldCamera the main camera first turns the screen point into a world
// point; without it the screen point itself is taken into parent's space,
// which suits canvases drawn in screen space. With worldCamera and no main
// camera an error is logged and (0, 0) returned.
Vector2 CurClickPosition(Transform& parent, bool worldCamera = false);

}  // namespace vexora::UtilsExtend
