#include "vexora/ui/EventTrigger.h"

#include "vexora/core/GameObject.h"
#include "vexora/ui/ExecuteEvents.h"
#include "vexora/ui/PointerEventData.h"

namespace vexora {

EventTrigger::Entry& EventTrigger::EntryFor(EventTriggerType type) {
  for (Entry& e : triggers)
    if (e.eventID == type) return e;
  triggers.emplace_back();
  triggers.back().eventID = type;
  return triggers.back();
}

EventToken EventTrigger::Add(EventTriggerType type, std::function<void(PointerEventData&)> callback) {
  return EntryFor(type).callback.Add(std::move(callback));
}

void EventTrigger::Raise(EventTriggerType type, PointerEventData& e) {
  // By index: a callback may add entries (which reallocates the list). A
  // callback may also destroy this trigger at once: then nothing else runs.
  const Ref<EventTrigger> self(this);
  for (std::size_t i = 0; self && i < triggers.size(); ++i) {
    if (triggers[i].eventID != type) continue;
    Event<PointerEventData&> copy = triggers[i].callback;
    const std::string method = triggers[i].method;
    if (GameObject* target = triggers[i].target.get(); target && !method.empty()) {
      try {
        target->SendMessage(method);
      } catch (...) {
        detail::LogHandlerFailure(std::current_exception());
      }
      if (!self) return;
    }
    copy.InvokeEach(detail::LogHandlerFailure, e);
  }
}

}  // namespace vexora
