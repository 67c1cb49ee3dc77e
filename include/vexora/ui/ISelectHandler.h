#pragma once
// Receives OnSelect: this object became the selected one (EventSystem::SetSelectedGameObject).

namespace vexora {

class BaseEventData;

class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect(BaseEventData& eventData) = 0;
};

}  // namespace vexora
