#pragma once
// A standard allocator over CellArena for allocate_shared: requests of one
// object of the rebound type come from the arena, anything else from new.

#include <cstddef>
#include <new>

#include "utils/detail/CellArena.h"

namespace vexora::detail {

template <class T>
struct CellAllocator {
  using value_type = T;
  CellAllocator() = default;
  template <class U>
  CellAllocator(const CellAllocator<U>&) {}
  static constexpr std::size_t kBlock = (sizeof(T) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
                                        alignof(std::max_align_t);
  T* allocate(std::size_t n) {
    if (n == 1 && alignof(T) <= alignof(std::max_align_t))
      return static_cast<T*>(CellArena<kBlock>::Shared().Allocate());
    return static_cast<T*>(::operator new(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) {
    if (n == 1 && alignof(T) <= alignof(std::max_align_t))
      CellArena<kBlock>::Shared().Free(p);
    else
      ::operator delete(p);
  }
  template <class U>
  bool operator==(const CellAllocator<U>&) const {
    return true;
  }
};

}  // namespace vexora::detail
