#pragma once
// What both joysticks share: the canvas test, placing the knob and the
// per-frame drag report.

#include <functional>

#include "vexora/core/Vector2.h"
#include "vexora/core/Vector3.h"

namespace vexora {
class Transform;
}

namespace vexora::detail {

// The root of `t`'s hierarchy has a canvas that is not a screen-space
// overlay, so screen points go through the main camera.
bool UnderWorldCanvas(const Transform& t);

// The knob's direction from the centre (zero within 0.00001), after moving
// the knob onto the rim (on_circle) or back inside `radius` (otherwise).
Vector3 PlaceKnob(Transform& knob, float radius, bool on_circle);

// Degrees from +x, counter-clockwise, in [0, 360); 0 at the centre.
float KnobAngle(const Vector3& local);

// dragDirection(direction.x, direction.y), then onDraging(angle of the knob).
void ReportDrag(const Transform& knob, const Vector3& direction, const std::function<void(Vector2)>& dragDirection,
                const std::function<void(float)>& onDraging);

}  // namespace vexora::detail
