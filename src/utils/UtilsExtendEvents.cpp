/*
 * Attaches pointer handlers to game objects by editing the trigger list of their EventTrigger
 * component, which is the only record of what is registered. OnEvent adds the component on first
 * use and replaces an entry of the same type, while the EventCancel overloads remove one entry,
 * all entries or the component. ListenDoubleClick is built on OnEvent, so it shares the single
 * PointerClick slot with ordinary click handlers. The Transform overloads forward to the
 * GameObject ones and need a transform that has a game object.
 */
#include "vexora/utils/UtilsExtendEvents.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "vexora/core/GameObject.h"
#include "vexora/core/Time.h"
#include "vexora/ui/EventSystem.h"
#include "vexora/ui/EventTrigger.h"
#include "vexora/ui/PointerEventData.h"

namespace vexora::UtilsExtend {

void OnEvent(GameObject& obj, EventTriggerType type, std::function<void(PointerEventData&)> callBack) {
  EventTrigger* trigger = obj.GetComponent<EventTrigger>();
  if (!trigger) trigger = obj.AddComponent<EventTrigger>();
  EventTrigger::Entry entry;
  entry.eventID = type;
  // An empty callBack still stores an entry, so passing one silences the handler registered
  // earlier for that type.
  if (callBack) entry.callback.Add(std::move(callBack));
  auto& list = trigger->triggers;
  // Replacing the first entry of this type instead of appending means that a second OnEvent call
  // does not make both handlers run.
  auto same = std::find_if(list.begin(), list.end(), [type](const EventTrigger::Entry& e) { return e.eventID == type; });
  if (same != list.end())
    *same = std::move(entry);
  else
    list.push_back(std::move(entry));
}

void OnEvent(Transform& obj, EventTriggerType type, std::function<void(PointerEventData&)> callBack) {
  OnEvent(*obj.gameObject(), type, std::move(callBack));
}

// Does nothing when the component or the entry is absent, so it can be called without a prior
// OnEvent.
GameObject& EventCancel(GameObject& obj, EventTriggerType type) {
  if (EventTrigger* trigger = obj.GetComponent<EventTrigger>()) {
    auto& list = trigger->triggers;
    auto same = std::find_if(list.begin(), list.end(), [type](const EventTrigger::Entry& e) { return e.eventID == type; });
    if (same != list.end()) list.erase(same);
  }
  return obj;
}

Transform& EventCancel(Transform& obj, EventTriggerType type) {
  EventCancel(*obj.gameObject(), type);
  return obj;
}

GameObject& EventCancel(GameObject& obj, bool destroy) {
  if (EventTrigger* trigger = obj.GetComponent<EventTrigger>()) {
    if (destroy)
      Object::DestroyImmediate(trigger);
    else
      trigger->triggers.clear();
  }
  return obj;
}

Transform& EventCancel(Transform& obj, bool destroy) {
  EventCancel(*obj.gameObject(), destroy);
  return obj;
}

void ListenDoubleClick(GameObject& node, std::function<void()> action, float clickGap) {
  // Shared by the handler's copies (an Event copies its callbacks when raised).
  auto lastClickTime = std::make_shared<double>(0.0);
  // The window is twice clickGap: a gap of 0.1 accepts a second click up to 0.2 seconds after the
  // first.
  const double window = 2.0 * static_cast<double>(clickGap);
  OnEvent(node, EventTriggerType::PointerClick,
          [lastClickTime, window, action = std::move(action)](PointerEventData&) {
            const double now = Time::realtimeSinceStartupAsDouble();
            // A click later than the window only starts a new one; a click inside it runs the
            // action. The time is measured from the click that opened the window.
            if (now - *lastClickTime > window) {
              *lastClickTime = now;
            } else if (action) {
              action();
            }
          });
}

void ListenDoubleClick(Transform& node, std::function<void()> action, float clickGap) {
  ListenDoubleClick(*node.gameObject(), std::move(action), clickGap);
}

// Reports the event system's current selection, or null when there is no event system.
GameObject* GetClickObj() {
  EventSystem* system = EventSystem::current();
  return system ? system->currentSelectedGameObject() : nullptr;
}

}  // namespace vexora::UtilsExtend
