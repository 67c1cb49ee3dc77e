#pragma once
// Receives OnPointerDown: a press began over this object. Implement it on a component; the event
// system calls the nearest live component up the hierarchy that does.

namespace vexora {

class PointerEventData;

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

}  // namespace vexora
