#pragma once

namespace vexora {

// The direction of a horizontal InfinityScrollView (RigthToLeft is the
// content's own spelling).
enum class HorizontalType { LeftToRight = 0, RigthToLeft = 1 };

}  // namespace vexora
