#pragma once
// Counts the allocations of the whole program while counting is on, to show
// that a warm pool or list allocates nothing. Including this header replaces
// every plain form of the global operator new and delete, so each pair
// matches (sanitizers check): include it in exactly one translation unit of
// a program. Counting starts off.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace vexora::test {

class AllocationCounter {
 public:
  static void Start() { counting_.store(true, std::memory_order_relaxed); }
  static void Stop() { counting_.store(false, std::memory_order_relaxed); }
  static void Reset() { count_.store(0, std::memory_order_relaxed); }
  // Allocations counted since the last Reset.
  static long Count() { return count_.load(std::memory_order_relaxed); }

  // For the replaced operators only. Not inlined: the compiler would
  // otherwise pair malloc with the standard operator new at call sites and
  // warn about the free.
  [[gnu::noinline]] static void* Allocate(std::size_t bytes) noexcept {
    if (counting_.load(std::memory_order_relaxed)) count_.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(bytes == 0 ? 1 : bytes);
  }
  [[gnu::noinline]] static void Free(void* p) noexcept { std::free(p); }
  static void* AllocateOrThrow(std::size_t bytes) {
    if (void* p = Allocate(bytes)) return p;
    throw std::bad_alloc();
  }

 private:
  static inline std::atomic<bool> counting_{false};
  static inline std::atomic<long> count_{0};
};

}  // namespace vexora::test

void* operator new(std::size_t bytes) { return vexora::test::AllocationCounter::AllocateOrThrow(bytes); }
void* operator new[](std::size_t bytes) { return vexora::test::AllocationCounter::AllocateOrThrow(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
  return vexora::test::AllocationCounter::Allocate(bytes);
}
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
  return vexora::test::AllocationCounter::Allocate(bytes);
}
void operator delete(void* p) noexcept { vexora::test::AllocationCounter::Free(p); }
void operator delete[](void* p) noexcept { vexora::test::AllocationCounter::Free(p); }
void operator delete(void* p, std::size_t) noexcept { vexora::test::AllocationCounter::Free(p); }
void operator delete[](void* p, std::size_t) noexcept { vexora::test::AllocationCounter::Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { vexora::test::AllocationCounter::Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { vexora::test::AllocationCounter::Free(p); }
