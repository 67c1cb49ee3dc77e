/*
 * Formats a Java object reference as class#handle, or null for a null one.
 */
#include "vexora/services/JavaObject.h"

namespace vexora {

std::string ToString(const JavaObject& object) {
  if (object.isNull()) return "null";
  return object.className() + "#" + std::to_string(object.handle());
}

}  // namespace vexora
