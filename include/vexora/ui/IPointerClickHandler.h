#pragma once
// Receives OnPointerClick: a press and release over the same object, with no drag between. Implement it on a component; the event
// system calls the nearest live component up the hierarchy that does.

namespace vexora {

class PointerEventData;

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace vexora
