#pragma once
// UtilsExtend, pointer-event theme: handlers of the interface's pointer
// events registered on an object's EventTrigger, one entry per event type,
// a double-click detector on the real-time clock, and the event system's
// selected object.
//
// The Transform forms act on the transform's scene object. Main thread only.

#include <functional>

#include "vexora/ui/EventTriggerType.h"

namespace vexora {
class GameObject;
class Transform;
class PointerEventData;
}  // namespace vexora

namespace vexora::UtilsExtend {

// Finds the object's EventTrigger (adding one when missing) and makes
// `callBack` the only handler of `type`: the first entry of that type is
// replaced by a new one, so a handler registered earlier for the type stops
// firing; without such an entry the new one is appended. An empty callBack
// still makes (or clears) the entry.
void OnEvent(GameObject& obj, EventTriggerType type, std::function<void(PointerEventData&)> callBack);
void OnEvent(Transform& obj, EventTriggerType type, std::function<void(PointerEventData&)> callBack);

// Removes the first entry of `type` from the object's EventTrigger, if it
// has one. Returns `obj` so that calls chain.
GameObject& EventCancel(GameObject& obj, EventTriggerType type);
Transform& EventCancel(Transform& obj, EventTriggerType type);
// Removes every entry of the object's EventTrigger, or with `destroy`
// destroys the trigger at once (not at the end of the frame).
GameObject& EventCancel(GameObject& obj, bool destroy = false);
Transform& EventCancel(Transform& obj, bool destroy = false);

// Calls `action` on a click that comes within 2 x clickGap seconds of real
// time after the click that began the current series (a click later than
// that begins a new series). Registered as the object's click handler
// through OnEvent, so it replaces an earlier one.
void ListenDoubleClick(Transform& node, std::function<void()> action, float clickGap = 0.1f);
void ListenDoubleClick(GameObject& node, std::function<void()> action, float clickGap = 0.1f);

// The object the current event system holds as selected, or nullptr (also
// when there is no event system).
GameObject* GetClickObj();

}  // namespace vexora::UtilsExtend
