#pragma once
// Receives OnDeselect: this object stopped being the selected one (EventSystem::SetSelectedGameObject).

namespace vexora {

class BaseEventData;

class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect(BaseEventData& eventData) = 0;
};

}  // namespace vexora
