#pragma once
// Insertion sort for the handful of elements of a fixed array (GCC's
// std::sort warns about array bounds on those).

#include <utility>

namespace vexora::detail {

template <class T, class Less>
void SmallSort(T* first, int count, Less less) {
  for (int i = 1; i < count; ++i)
    for (int k = i; k > 0 && less(first[k], first[k - 1]); --k) std::swap(first[k], first[k - 1]);
}

}  // namespace vexora::detail
