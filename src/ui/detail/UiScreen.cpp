/*
 * Gives the interface one fixed layout size, 1280 by 720.
 */
#include "ui/detail/UiScreen.h"

namespace vexora::detail {

Vector2 UiScreenSize() { return {1280.0f, 720.0f}; }

}  // namespace vexora::detail
