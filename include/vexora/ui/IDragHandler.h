#pragma once
// Receives OnDrag: each frame the pointer moves during a drag. Implement it on a component; the event
// system calls the nearest live component up the hierarchy that does.

namespace vexora {

class PointerEventData;

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};

}  // namespace vexora
