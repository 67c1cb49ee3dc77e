#pragma once
// Stable insertion sort for a handful of elements, without allocating (GCC's
// std::sort warns about array bounds on small fixed arrays, and
// std::stable_sort takes a buffer from the heap).

#include <utility>

namespace vexora::detail {

template <class T, class Less>
void SmallSort(T* first, int count, Less less) {
  for (int i = 1; i < count; ++i)
    for (int k = i; k > 0 && less(first[k], first[k - 1]); --k) std::swap(first[k], first[k - 1]);
}

}  // namespace vexora::detail
