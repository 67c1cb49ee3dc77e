#pragma once
// The order of component types within the per-frame passes (FixedUpdate,
// Update, LateUpdate): lower first, 0 by default, and within one order the
// order in which components joined the pass. Cameras that follow a target
// set a later order than the movers they follow, so their LateUpdate sees
// this frame's positions:
//   ExecutionOrder::Set<FollowCamera>(100);
// Set orders before components of the type are enabled (at registration):
// a component keeps the order its type had when it first joined a pass.
// Costs nothing per frame: each order is one contiguous run of its pass.

#include <typeindex>
#include <typeinfo>

namespace vexora {

class ExecutionOrder {
 public:
  static void Set(std::type_index type, int order);
  template <class T>
  static void Set(int order) {
    Set(std::type_index(typeid(T)), order);
  }
  static int Of(std::type_index type);
  template <class T>
  static int Of() {
    return Of(std::type_index(typeid(T)));
  }
  // Back to 0 for every type (tests).
  static void Reset();
};

}  // namespace vexora
