#include "vexora/core/Log.h"

namespace vexora {

// Constant-initialised, so logging from other static initialisers is safe.
std::atomic<bool> Log::show{true};

}  // namespace vexora
