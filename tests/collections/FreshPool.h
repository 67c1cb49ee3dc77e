#pragma once
// Pools are process-wide per element type, and the tests of one suite share
// a process. A test that needs an empty pool uses an element type of its
// own: Fresh<N> with an N that no other test uses.

#include <string>
#include <vector>

#include "vexora/collections/BetterList.h"

namespace vexora::test {

template <int N>
struct Fresh {
  int v = 0;
  bool operator==(const Fresh&) const = default;
};

// The items of a list, for comparisons.
template <class T>
std::vector<T> Items(const BetterList<T>& list) {
  return std::vector<T>(list.buffer.begin(), list.buffer.begin() + list.size);
}

template <class T>
int Capacity(const BetterList<T>& list) {
  return static_cast<int>(list.buffer.size());
}

}  // namespace vexora::test
