#pragma once
// What a tween moves: reads its start when the tween starts and writes the
// value for an eased progress (0 at the start, 1 at the end).

namespace vexora::detail {

class TweenValue {
 public:
  virtual ~TweenValue() = default;
  virtual void Begin() = 0;
  virtual void Apply(float progress) = 0;
};

}  // namespace vexora::detail
