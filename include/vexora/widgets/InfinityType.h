#pragma once

namespace vexora {

// The axis of an InfinityScrollView.
enum class InfinityType { Vertical = 0, Horizontal = 1 };

}  // namespace vexora
