/*
 * Turns a left click on an interactable button into calls to its wired target methods, then to its
 * code listeners; a wired method that throws is logged and the rest still run.
 */
#include "vexora/ui/Button.h"

#include <exception>
#include <string>

#include "vexora/core/GameObject.h"
#include "vexora/core/Logger.h"
#include "vexora/ui/ExecuteEvents.h"
#include "vexora/ui/PointerEventData.h"

namespace vexora {
namespace {

void LogFailure(std::exception_ptr e) { detail::LogFailureOf("click handler", e); }

}  // namespace

void Button::ButtonClickedEvent::Invoke() {
  // Copies: a handler may rewire the list while it runs.
  const std::vector<Ref<GameObject>> wired_targets = targets;
  const std::vector<std::string> wired_methods = methods;
  // Target i pairs with method i, and the shorter list sets the end: three targets with two
  // methods make two calls at most.
  for (std::size_t i = 0; i < wired_targets.size() && i < wired_methods.size(); ++i) {
    GameObject* target = wired_targets[i].get();
    if (target == nullptr) continue;
    try {
      target->SendMessage(wired_methods[i]);
    } catch (...) {
      LogFailure(std::current_exception());
    }
  }
  listeners_.InvokeEach(LogFailure);
}

bool Button::Click() {
  if (!IsInteractable()) return false;
  on_click_.Invoke();
  return true;
}

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  Click();
}

}  // namespace vexora
