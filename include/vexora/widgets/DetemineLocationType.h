#pragma once

namespace vexora {

// Where the cross-axis coordinate of a placed InfinityScrollView view comes
// from: the view itself (BaseOnObjectCreate) or overrideX/overrideY. The
// type's name is the content's own spelling.
enum class DetemineLocationType { BaseOnObjectCreate = 0, OverrideLocation = 1 };

}  // namespace vexora
