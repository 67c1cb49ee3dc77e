#pragma once

namespace vexora {

// The direction of a vertical InfinityScrollView.
enum class VerticalType { TopToBottom = 0, BottomToTop = 1 };

}  // namespace vexora
