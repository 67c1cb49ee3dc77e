#pragma once
// WeightUtil<T>: a weighted random picker. Each entry is drawn with
// probability weight / total weight; an entry of weight 0 is never drawn.
// Draws come from the engine's shared generator (vexora::Random), so the
// picker is for the main thread only and a seeded generator
// (Random::InitState) makes its draws repeatable.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "vexora/core/Random.h"

namespace vexora {

template <class T>
class WeightUtil {
 public:
  struct Val {
    T val;
    int weight;
  };

  // Appends an entry; a value added twice has two entries.
  void SetVal(T t, int w) {
    valList.push_back(Val{std::move(t), w});
    // Wraps on overflow rather than being undefined.
    totalWeight = static_cast<int>(static_cast<std::uint32_t>(totalWeight) +
                                   static_cast<std::uint32_t>(w));
    sorted = false;
  }

  // Orders the entries by ascending weight; equal weights keep their order.
  void Sort() {
    std::stable_sort(valList.begin(), valList.end(),
                     [](const Val& a, const Val& b) { return a.weight < b.weight; });
    sorted = true;
  }

  // A drawn value; T{} when the total weight is 0 (or, with negative
  // weights, when no entry is reached). The entries stay.
  T GetOne() {
    int index = Draw();
    return index < 0 ? T{} : valList[static_cast<std::size_t>(index)].val;
  }

  // True while there is at least one entry, even one that cannot be drawn.
  bool CanPop() const { return !valList.empty(); }

  // Draws like GetOne() and removes the entry drawn (not another one of
  // equal value), lowering the total weight by its weight.
  T Pop() {
    int index = Draw();
    if (index < 0) return T{};
    auto entry = valList.begin() + index;
    T value = std::move(entry->val);
    totalWeight = static_cast<int>(static_cast<std::uint32_t>(totalWeight) -
                                   static_cast<std::uint32_t>(entry->weight));
    valList.erase(entry);
    return value;
  }

 private:
  // The index of the drawn entry, or -1 when nothing is drawn.
  int Draw() {
    if (totalWeight == 0) return -1;
    if (!sorted) Sort();
    const int r = Random::Range(0, totalWeight);
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < valList.size(); ++i) {
      sum += valList[i].weight;
      if (r < sum) return static_cast<int>(i);
    }
    return -1;
  }

  std::vector<Val> valList;
  int totalWeight = 0;
  bool sorted = false;
};

}  // namespace vexora
