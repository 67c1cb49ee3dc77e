#pragma once
// A push button and its click list. A left click (press and release over
// it, see EventSystem) on an interactable button runs the list.
//
// The click list holds two kinds of handler:
//   - wired in the scene or template: a target object and a message name
//     (fields "clickTargets" and "clickMethods", parallel lists), called
//     with GameObject::SendMessage. RemoveAllListeners leaves them alone;
//   - added by code with AddListener: removable one by one by token, or all
//     at once with RemoveAllListeners.
// A click calls the wired handlers first, in order, then the code handlers
// in the order added. A wired handler whose target was destroyed is skipped.

#include <functional>
#include <string>
#include <vector>

#include "vexora/core/Event.h"
#include "vexora/core/Ref.h"
#include "vexora/ui/IPointerClickHandler.h"
#include "vexora/ui/Selectable.h"

namespace vexora {

class GameObject;

class Button : public Selectable, public IPointerClickHandler {
 public:
  class ButtonClickedEvent {
   public:
    EventToken AddListener(std::function<void()> handler) { return listeners_.Add(std::move(handler)); }
    bool RemoveListener(EventToken token) { return listeners_.Remove(token); }
    // Drops every handler added by code; the scene-wired ones stay.
    void RemoveAllListeners() { listeners_.Clear(); }
    // Code handlers only.
    std::size_t listenerCount() const { return listeners_.size(); }

    // Handlers wired in the scene: targets[i] receives message methods[i].
    std::vector<Ref<GameObject>> targets;
    std::vector<std::string> methods;

    // Calls every handler as a click does. A handler that throws is logged
    // and the rest still run.
    void Invoke();

   private:
    Event<> listeners_;
  };

  ButtonClickedEvent& onClick() { return on_click_; }
  const ButtonClickedEvent& onClick() const { return on_click_; }

  // A player's click: runs the click list when the button is interactable
  // and active-and-enabled; returns whether it ran.
  bool Click();

  void OnPointerClick(PointerEventData& eventData) override;

 private:
  ButtonClickedEvent on_click_;
};

}  // namespace vexora
