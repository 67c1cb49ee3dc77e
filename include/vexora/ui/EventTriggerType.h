#pragma once

namespace vexora {

// The events an EventTrigger entry can listen to (numbered as scenes store them).
enum class EventTriggerType {
  PointerEnter = 0,
  PointerExit = 1,
  PointerDown = 2,
  PointerUp = 3,
  PointerClick = 4,
  Drag = 5,
  Drop = 6,
  Scroll = 7,
  InitializePotentialDrag = 12,
  BeginDrag = 13,
  EndDrag = 14,
};

}  // namespace vexora
