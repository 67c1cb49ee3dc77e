/*
 * Registers TaskHelper as a component type unless it is already known, so a second call changes
 * nothing.
 */
#include "vexora/utils/TaskHelperComponents.h"

#include <typeindex>

#include "vexora/core/ComponentFields.h"
#include "vexora/utils/TaskHelper.h"

namespace vexora {

void RegisterTaskHelperComponents() {
  if (!ComponentRegistry::Find(std::type_index(typeid(TaskHelper))))
    ComponentRegistry::Register<TaskHelper>("TaskHelper");
}

}  // namespace vexora
