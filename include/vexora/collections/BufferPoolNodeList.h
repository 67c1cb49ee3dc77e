#pragma once
// BufferPoolNodeList<T>: the minimal array list that holds a pool's sorted
// table of buckets. It only grows: items are added or inserted, never
// removed.
//
// `buffer` is absent until the first item arrives; its length is
// Capacity(), of which the first Count() slots hold the items. Growing
// replaces the array, so references into it last only until the next Add
// or Insert.

#include <algorithm>
#include <cassert>
#include <memory>
#include <utility>

namespace vexora {

template <class T>
class BufferPoolNodeList {
 public:
  std::unique_ptr<T[]> buffer;

  // Appends `item`.
  void Add(T item) {
    if (size == capacity_) EnsureCapacity();
    buffer[size++] = std::move(item);
  }

  // Stores `item` at `index`, moving the items from there on up by one; an
  // index outside 0 <= index < Count() appends.
  void Insert(int index, T item) {
    if (size == capacity_) EnsureCapacity();
    if (index >= 0 && index < size) {
      std::move_backward(buffer.get() + index, buffer.get() + size, buffer.get() + size + 1);
      buffer[index] = std::move(item);
      ++size;
    } else {
      buffer[size++] = std::move(item);
    }
  }

  int Count() const { return size; }
  int Capacity() const { return capacity_; }

  T& operator[](int index) {
    assert(index >= 0 && index < size);
    return buffer[index];
  }
  const T& operator[](int index) const {
    assert(index >= 0 && index < size);
    return buffer[index];
  }

 private:
  // Twice the length, 4 when there is no array; the items move over.
  void EnsureCapacity() {
    int length = capacity_ == 0 ? 4 : capacity_ * 2;
    auto grown = std::make_unique<T[]>(static_cast<std::size_t>(length));
    std::move(buffer.get(), buffer.get() + size, grown.get());
    buffer = std::move(grown);
    capacity_ = length;
  }

  int size = 0;
  int capacity_ = 0;
};

}  // namespace vexora
