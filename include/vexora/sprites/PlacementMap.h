#pragma once
// Per-frame placement offsets of the frame animations, by sprite name. A
// map is shared by every animation it was given to (SetPlacement), not
// copied.

#include <string>
#include <unordered_map>

#include "vexora/core/Vector2.h"

namespace vexora {

using PlacementMap = std::unordered_map<std::string, Vector2>;

}  // namespace vexora
