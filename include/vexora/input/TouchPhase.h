#pragma once

namespace vexora {

// Where a finger is in its contact: Began in the first frame it is down,
// Moved or Stationary while it stays down, Ended in the first frame it is up
// (reported once, at the last position), Canceled when the source lost it.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

}  // namespace vexora
