/*
 * Reports enabling as true and disabling as false through one optional callback.
 */
#include "vexora/widgets/ObjectActiveListener.h"

namespace vexora {

void ObjectActiveListener::OnEnable() {
  if (enableEvent) enableEvent(true);
}

void ObjectActiveListener::OnDisable() {
  if (enableEvent) enableEvent(false);
}

}  // namespace vexora
