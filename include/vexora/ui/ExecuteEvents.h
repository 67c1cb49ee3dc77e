#pragma once
// Delivers an interface event to the components of an object that handle
// it. A handler is a live (active and enabled) Behaviour implementing the
// handler interface H. A handler that throws is logged and the others run.
//
//   ExecuteEvents::Execute<IPointerClickHandler>(go, data, &IPointerClickHandler::OnPointerClick);

#include <exception>
#include <string_view>

#include "vexora/core/Behaviour.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Ref.h"

namespace vexora {

namespace detail {
// Logs "<what> failed: <message>" at error level.
void LogFailureOf(std::string_view what, std::exception_ptr e);
inline void LogHandlerFailure(std::exception_ptr e) { LogFailureOf("event handler", e); }
}

class ExecuteEvents {
 public:
  template <class H>
  static bool CanHandle(const GameObject& go) {
    for (Behaviour* b : go.GetComponents<Behaviour>())
      if (b->isActiveAndEnabled() && dynamic_cast<H*>(b)) return true;
    return false;
  }

  // The nearest object from `go` up to the root with a handler of H.
  template <class H>
  static GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
      if (CanHandle<H>(*t->gameObject())) return t->gameObject();
    return nullptr;
  }

  // Calls every handler of H on `go`; whether there was one.
  template <class H, class Data, class M>
  static bool Execute(GameObject* go, Data& data, M method) {
    if (!go) return false;
    std::vector<Ref<Behaviour>> targets;
    for (Behaviour* b : go->GetComponents<Behaviour>())
      if (b->isActiveAndEnabled() && dynamic_cast<H*>(b)) targets.emplace_back(b);
    for (const Ref<Behaviour>& ref : targets) {
      Behaviour* b = ref.get();
      if (!b || !b->isActiveAndEnabled()) continue;  // a handler before it may have removed it
      try {
        (dynamic_cast<H*>(b)->*method)(data);
      } catch (...) {
        detail::LogHandlerFailure(std::current_exception());
      }
    }
    return !targets.empty();
  }

  // Execute on the nearest handler up the hierarchy; the object that
  // handled it, or nullptr.
  template <class H, class Data, class M>
  static GameObject* ExecuteHierarchy(GameObject* go, Data& data, M method) {
    GameObject* handler = GetEventHandler<H>(go);
    if (handler) Execute<H>(handler, data, method);
    return handler;
  }
};

}  // namespace vexora
