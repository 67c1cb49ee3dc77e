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
    if constexpr (std::is_integral_v<T>) {
      // Long double keeps 64-bit amounts (counters of gold) exact at the ends.
      const long double from = static_cast<long double>(start_);
      const long double v = from + (static_cast<long double>(end_) - from) * progress;
      setter_(static_cast<T>(std::llroundl(v)));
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
