#pragma once
// Receives OnScroll: the mouse wheel turned over this object. Implement it on a component; the event
// system calls the nearest live component up the hierarchy that does.

namespace vexora {

class PointerEventData;

class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& eventData) = 0;
};

}  // namespace vexora
