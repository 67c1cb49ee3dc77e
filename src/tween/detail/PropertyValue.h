#pragma once
// A getter/setter pair moved from the getter's value to an end value.

#include <cmath>
#include <functional>
#include <type_traits>
#include <utility>

#include "tween/detail/TweenValue.h"

namespace vexora::detail {

template <class T>
class PropertyValue final : public TweenValue {
 public:
  PropertyValue(std::function<T()> getter, std::function<void(T)> setter, T end)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

  void Begin() override {
    if (getter_) start_ = getter_();
  }
  void Apply(float progress) override {
    if (!setter_) return;
    if constexpr (std::is_same_v<T, int>) {
      const double v = start_ + (static_cast<double>(end_) - start_) * progress;
      setter_(static_cast<int>(std::lround(v)));
    } else {
      // Component-wise and unclamped: back and elastic overshoot the ends.
      setter_(start_ + (end_ - start_) * progress);
    }
  }

 private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T start_{};
  T end_;
};

}  // namespace vexora::detail
