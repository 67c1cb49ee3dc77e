#pragma once
// How a looping tween starts its next loop: Restart jumps back to the start
// value; Yoyo plays every second loop backwards (through the same ease, so
// the backward loop mirrors the forward one).

#include <cstdint>

namespace vexora {

enum class LoopType : std::uint8_t { Restart, Yoyo };

}  // namespace vexora
