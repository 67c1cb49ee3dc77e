#pragma once
// Pointer events of this object sent to callback lists, one entry per event
// type. Every entry whose eventID matches runs, in list order.

#include <functional>
#include <string>
#include <vector>

#include "vexora/core/Behaviour.h"
#include "vexora/core/Event.h"
#include "vexora/core/Ref.h"
#include "vexora/ui/EventTriggerType.h"
#include "vexora/ui/IBeginDragHandler.h"
#include "vexora/ui/IDragHandler.h"
#include "vexora/ui/IDropHandler.h"
#include "vexora/ui/IEndDragHandler.h"
#include "vexora/ui/IInitializePotentialDragHandler.h"
#include "vexora/ui/IPointerClickHandler.h"
#include "vexora/ui/IPointerDownHandler.h"
#include "vexora/ui/IPointerEnterHandler.h"
#include "vexora/ui/IPointerExitHandler.h"
#include "vexora/ui/IPointerUpHandler.h"
#include "vexora/ui/IScrollHandler.h"

namespace vexora {

class GameObject;

class EventTrigger : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler {
 public:
  // Callbacks added by code, plus at most one handler wired in the scene:
  // a message sent to a target object (GameObject::SendMessage), called first.
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    Event<PointerEventData&> callback;
    Ref<GameObject> target;
    std::string method;
  };
  std::vector<Entry> triggers;

  // The entry for `type`, added at the end when there is none.
  Entry& EntryFor(EventTriggerType type);
  // Adds a callback to the entry for `type` (created when missing).
  EventToken Add(EventTriggerType type, std::function<void(PointerEventData&)> callback);

  void OnPointerEnter(PointerEventData& e) override { Raise(EventTriggerType::PointerEnter, e); }
  void OnPointerExit(PointerEventData& e) override { Raise(EventTriggerType::PointerExit, e); }
  void OnPointerDown(PointerEventData& e) override { Raise(EventTriggerType::PointerDown, e); }
  void OnPointerUp(PointerEventData& e) override { Raise(EventTriggerType::PointerUp, e); }
  void OnPointerClick(PointerEventData& e) override { Raise(EventTriggerType::PointerClick, e); }
  void OnInitializePotentialDrag(PointerEventData& e) override { Raise(EventTriggerType::InitializePotentialDrag, e); }
  void OnBeginDrag(PointerEventData& e) override { Raise(EventTriggerType::BeginDrag, e); }
  void OnDrag(PointerEventData& e) override { Raise(EventTriggerType::Drag, e); }
  void OnEndDrag(PointerEventData& e) override { Raise(EventTriggerType::EndDrag, e); }
  void OnDrop(PointerEventData& e) override { Raise(EventTriggerType::Drop, e); }
  void OnScroll(PointerEventData& e) override { Raise(EventTriggerType::Scroll, e); }

 private:
  void Raise(EventTriggerType type, PointerEventData& e);
};

}  // namespace vexora
