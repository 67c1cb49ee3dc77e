/*
 * Defines the ScriptHost destructor out of line, with default behaviour.
 */
#include "vexora/script/ScriptHost.h"

namespace vexora {

ScriptHost::~ScriptHost() = default;

}  // namespace vexora
