/*
 * Logs an exception that escaped a component's step under its moment and game object name, or "?"
 * when it has no game object.
 */
#include "sprites/detail/StepTable.h"

#include "vexora/core/Component.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Logger.h"

namespace vexora::detail {

void LogStepException(const Component& c, const char* moment, const char* what) {
  const std::string object = c.gameObject() ? c.gameObject()->name() : std::string("?");
  Logger::Error(std::string(moment) + " on '" + object + "': " + what);
}

}  // namespace vexora::detail
