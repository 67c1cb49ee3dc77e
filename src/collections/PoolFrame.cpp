/*
 * Gives the current frame count, or 0 while no engine is current.
 */
#include "vexora/collections/PoolFrame.h"

#include "vexora/core/Engine.h"
#include "vexora/core/Time.h"

namespace vexora {

std::int64_t PoolFrame::Now() { return Engine::TryCurrent() ? Time::frameCount() : 0; }

}  // namespace vexora
