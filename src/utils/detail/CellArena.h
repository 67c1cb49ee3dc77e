#pragma once
// Fixed-size blocks for TaskHelper's cells, carved from slabs and kept on a
// free list. Queued cells then lie side by side without allocator headers,
// so the pass walks less memory. A freed block holds the next new cell (a
// new object: cells themselves are never reused). Main thread only; the
// arena is never destroyed, so cells may outlive static destruction.

#include <cstddef>
#include <memory>
#include <vector>

namespace vexora::detail {

template <std::size_t BlockSize>
class CellArena {
 public:
  static CellArena& Shared() {
    static CellArena* const arena = new CellArena();
    return *arena;
  }
  void* Allocate() {
    if (!free_) Grow();
    Block* b = free_;
    free_ = b->next;
    return b;
  }
  void Free(void* p) {
    auto* b = static_cast<Block*>(p);
    b->next = free_;
    free_ = b;
  }

 private:
  union Block {
    Block* next;
    alignas(std::max_align_t) unsigned char bytes[BlockSize];
  };
  static constexpr std::size_t kSlab = 256;
  void Grow() {
    slabs_.push_back(std::make_unique<Block[]>(kSlab));
    Block* slab = slabs_.back().get();
    // Handed out in address order.
    for (std::size_t i = kSlab; i-- > 0;) {
      slab[i].next = free_;
      free_ = &slab[i];
    }
  }
  std::vector<std::unique_ptr<Block[]>> slabs_;
  Block* free_ = nullptr;
};

}  // namespace vexora::detail
