#pragma once
// Receives OnPointerExit: the pointer left this object and everything below it. Implement it on a component; the event
// system calls the nearest live component up the hierarchy that does.

namespace vexora {

class PointerEventData;

class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

}  // namespace vexora
