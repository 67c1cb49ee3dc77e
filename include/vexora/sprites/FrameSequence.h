#pragma once
// A registered frame sequence of the frame animations: each sprite with its
// size entry (half its width, minus half its height, in pixels of its
// rectangle), computed once when the sequence is registered so that the
// fixed step looks nothing up for it.

#include <vector>

#include "vexora/assets/Sprite.h"
#include "vexora/core/Ref.h"
#include "vexora/core/Vector2.h"

namespace vexora {

struct SequenceFrame {
  Ref<Sprite> sprite;
  Vector2 half{0, 0};
};

using FrameSequence = std::vector<SequenceFrame>;

}  // namespace vexora
