/*
 * Passes the object's visibility changes on to two optional callbacks.
 */
#include "vexora/widgets/ListenVisable.h"

namespace vexora {

void ListenVisable::OnBecameVisible() {
  if (onVisable) onVisable();
}

void ListenVisable::OnBecameInvisible() {
  if (onInvisable) onInvisable();
}

}  // namespace vexora
