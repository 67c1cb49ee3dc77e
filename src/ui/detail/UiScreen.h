#pragma once
// The screen size the interface lays itself out for.

#include "vexora/core/Vector2.h"

namespace vexora::detail {

Vector2 UiScreenSize();

}  // namespace vexora::detail
