#pragma once
// BetterList<T>: a growable list whose backing arrays are borrowed from
// BufferPool<T>::Shared() and given back, so that lists which grow, shrink
// and are released again and again stop allocating once the pool is warm.
//
// The array and the count are public for fast loops:
//   for (int i = 0; i < list.size; ++i) Use(list.buffer[i]);
// `buffer` is empty (absent) for a new or released list; its length is the
// capacity, and the items are its first `size` slots. Slots past `size`
// are not cleared by Clear(), nor are arrays when they go back to the
// pool, so they may hold stale items. Code that writes `size` keeps it
// within 0..capacity.
//
// Growth: from an empty pool capacities double from 32 (32, 64, 128, ...);
// a growing list takes instead the shortest free pooled array that is long
// enough, however long it is. Every growth, trim or release hands the old
// array back to the pool: spans and references into `buffer` (including
// what ToArray() returned) are valid only until then.
//
// A list owns its array until it gives it back; the destructor gives it
// back as Release() does. Lists move but do not copy. Main thread only,
// like the pool. T must be default-constructible and movable; Contains,
// IndexOf and Remove use T's operator==.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "vexora/collections/BufferPool.h"

namespace vexora {

template <class T>
class BetterList {
 public:
  using BufferPoolNode = typename BufferPool<T>::BufferPoolNode;
  using PoolNodeCompare = typename BufferPool<T>::PoolNodeCompare;
  // Positive when `left` belongs after `right`.
  using CompareFunc = std::function<int(const T& left, const T& right)>;

  std::span<T> buffer;
  int size = 0;

  BetterList() = default;
  ~BetterList() { Release(); }
  BetterList(const BetterList&) = delete;
  BetterList& operator=(const BetterList&) = delete;
  BetterList(BetterList&& other) noexcept
      : buffer(std::exchange(other.buffer, {})), size(std::exchange(other.size, 0)) {}
  BetterList& operator=(BetterList&& other) noexcept {
    if (this != &other) {
      Release();
      buffer = std::exchange(other.buffer, {});
      size = std::exchange(other.size, 0);
    }
    return *this;
  }

  // Slot i of `buffer`, checked against the capacity only (not `size`):
  // throws std::out_of_range outside 0..capacity-1 or without a buffer.
  T& operator[](int i) { return buffer[CheckedSlot(i)]; }
  const T& operator[](int i) const { return buffer[CheckedSlot(i)]; }

  // Walks the slots from 0 while the index is below `size`, reading `size`
  // and `buffer` afresh at each step (not when the enumerator is made), so
  // items added before the first step or during the walk are visited and a
  // Clear() ends it; nothing while there is no buffer. Once MoveNext has
  // returned false it stays false: a walk cannot be restarted.
  class Enumerator {
   public:
    explicit Enumerator(BetterList& list) : list_(&list) {}
    bool MoveNext() {
      if (done_ || list_->buffer.empty() || index_ + 1 >= list_->size) {
        done_ = true;
        return false;
      }
      ++index_;
      return true;
    }
    T& Current() const { return (*list_)[index_]; }

   private:
    BetterList* list_;
    int index_ = -1;
    bool done_ = false;
  };
  Enumerator GetEnumerator() { return Enumerator(*this); }

  // The same walk for range-for.
  template <bool Const>
  class Iterator {
   public:
    using Owner = std::conditional_t<Const, const BetterList, BetterList>;
    explicit Iterator(Owner& list) : list_(&list) {}
    decltype(auto) operator*() const { return (*list_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    bool operator==(std::default_sentinel_t) const { return list_->buffer.empty() || index_ >= list_->size; }

   private:
    Owner* list_;
    int index_ = 0;
  };
  Iterator<false> begin() { return Iterator<false>(*this); }
  Iterator<true> begin() const { return Iterator<true>(*this); }
  std::default_sentinel_t end() const { return {}; }

  // Grows, with `capacity` as the minimum, when there is no buffer or it is
  // shorter than `capacity`.
  void Reserve(int capacity) {
    if (buffer.empty() || Capacity() < capacity) ResizeBuffer(true, capacity);
  }

  // Empties the list and keeps the buffer (its slots are not cleared).
  void Clear() { size = 0; }

  // Empties the list and gives the buffer back to the pool.
  void Release() {
    size = 0;
    if (!buffer.empty()) BufferPool<T>::Shared().RecycleBuffer(std::exchange(buffer, {}));
  }

  void Add(T item) {
    // Shaped for loops of Adds: each field is read once, and `size` is
    // written after the item, since a store of a T may alias `size` (as for
    // T = int). Without a buffer the capacity is 0, so that case grows too.
    const int at = size;
    T* data = buffer.data();
    if (at >= Capacity()) [[unlikely]] {
      buffer = Resized(buffer, at, true, 1);
      data = buffer.data();
    }
    data[at] = std::move(item);
    size = at + 1;
  }

  void AddRange(std::span<const T> collection, int rangeCount) {
    InsertRange(size, 0, collection, rangeCount);
  }

  // For 0 <= index < size, stores `item` at `index` and moves the items
  // from there on up by one; any other index appends.
  void Insert(int index, T item) {
    if (buffer.empty() || size == Capacity()) ResizeBuffer(true, 1);
    if (index >= 0 && index < size) {
      std::move_backward(buffer.begin() + index, buffer.begin() + size,
                         buffer.begin() + size + 1);
      buffer[static_cast<std::size_t>(index)] = std::move(item);
    } else {
      buffer[static_cast<std::size_t>(size)] = std::move(item);
    }
    ++size;
  }

  void InsertRange(int index, std::span<const T> collection, int rangeCount) {
    InsertRange(index, 0, collection, rangeCount);
  }

  // Inserts min(collection length, rangeCount) items of `collection`, from
  // `collectionStartIndex` on, at `index`. A collection without data (a
  // default span) is absent: nothing happens. Throws std::out_of_range,
  // before changing anything, when `index` or `collectionStartIndex` is
  // negative or above `size`, or when the items to copy run past the end of
  // the collection. The collection may be (part of) this list's own buffer.
  void InsertRange(int index, int collectionStartIndex, std::span<const T> collection,
                   int rangeCount) {
    if (collection.data() == nullptr) return;
    if (index < 0 || index > size || collectionStartIndex < 0 || collectionStartIndex > size) {
      throw std::out_of_range("BetterList::InsertRange: index out of range");
    }
    const std::int64_t count =
        std::min<std::int64_t>(static_cast<std::int64_t>(collection.size()), rangeCount);
    if (count <= 0) return;
    if (collectionStartIndex + count > static_cast<std::int64_t>(collection.size())) {
      throw std::out_of_range("BetterList::InsertRange: range runs past the collection");
    }
    const std::int64_t needed = size + count;
    if (needed > INT_MAX) throw std::length_error("BetterList::InsertRange: list too long");
    std::span<const T> items =
        collection.subspan(static_cast<std::size_t>(collectionStartIndex),
                           static_cast<std::size_t>(count));
    // Items from this list's own buffer would be moved away by the growth
    // or the shift before they are copied: copy them aside first.
    const bool grows = buffer.empty() || Capacity() < needed;
    std::vector<T> snapshot;
    if ((grows || index < size) && Overlaps(items)) {
      snapshot.assign(items.begin(), items.end());
      items = snapshot;
    }
    if (grows) ResizeBuffer(true, static_cast<int>(needed));
    const auto n = static_cast<std::ptrdiff_t>(count);
    if (index < size) {
      std::move_backward(buffer.begin() + index, buffer.begin() + size,
                         buffer.begin() + size + n);
    }
    std::copy(items.begin(), items.end(), buffer.begin() + index);
    size += static_cast<int>(count);
  }

  bool Contains(const T& item) const { return IndexOf(item) >= 0; }

  // The first index below `size` holding an item equal to `item`, or -1.
  int IndexOf(const T& item) const {
    for (int i = 0; i < size; ++i) {
      if (buffer[static_cast<std::size_t>(i)] == item) return i;
    }
    return -1;
  }

  // Removes the first item equal to `item`; false when there is none.
  bool Remove(const T& item) {
    int index = IndexOf(item);
    if (index < 0) return false;
    RemoveAt(index);
    return true;
  }

  // Nothing for an index outside 0..size-1; otherwise the items behind it
  // move down and the freed last slot gets T{}.
  void RemoveAt(int index) {
    if (index < 0 || buffer.empty() || index >= size) return;
    --size;
    std::move(buffer.begin() + index + 1, buffer.begin() + size + 1, buffer.begin() + index);
    buffer[static_cast<std::size_t>(size)] = T{};
  }

  // Takes the last item and puts T{} in its slot; T{} when empty.
  T Pop() {
    if (buffer.empty() || size <= 0) return T{};
    --size;
    T& slot = buffer[static_cast<std::size_t>(size)];
    T item = std::move(slot);
    slot = T{};
    return item;
  }

  // Trims the buffer to exactly `size` items (giving an empty list's buffer
  // back) and returns the buffer itself, not a copy: it stays the list's
  // and is valid until the list next grows, trims or is released.
  std::span<T> ToArray() {
    Trim();
    return buffer;
  }

  // Stable, in place: a bubble sort that resumes each pass just before the
  // first swap of the previous one. `comparer(left, right)` is a
  // CompareFunc or any callable of that shape.
  template <class Compare>
  void Sort(Compare&& comparer) {
    int start = 0;
    const int max = size - 1;
    bool changed = true;
    while (changed) {
      changed = false;
      for (int i = start; i < max; ++i) {
        T& left = buffer[static_cast<std::size_t>(i)];
        T& right = buffer[static_cast<std::size_t>(i) + 1];
        if (comparer(std::as_const(left), std::as_const(right)) > 0) {
          std::swap(left, right);
          changed = true;
        } else if (!changed) {
          start = i == 0 ? 0 : i - 1;
        }
      }
    }
  }

 private:
  int Capacity() const { return static_cast<int>(buffer.size()); }

  std::size_t CheckedSlot(int i) const {
    if (i < 0 || i >= Capacity()) throw std::out_of_range("BetterList: index outside the buffer");
    return static_cast<std::size_t>(i);
  }

  bool Overlaps(std::span<const T> items) const {
    if (buffer.empty() || items.empty()) return false;
    std::less<const T*> before;
    const T* own = buffer.data();
    return before(items.data(), own + buffer.size()) && before(own, items.data() + items.size());
  }

  // Replaces the buffer by a larger one (bExpand) or by one of exactly
  // `min` items (trimming), moving the items over and giving the old
  // buffer back.
  void ResizeBuffer(bool bExpand, int min) { buffer = Resized(buffer, size, bExpand, min); }

  // The work of ResizeBuffer, out of line and on values rather than on the
  // list, so that the list does not escape from loops of Adds and its
  // fields can stay in registers.
  [[gnu::noinline]] static std::span<T> Resized(std::span<T> old, int count, bool bExpand,
                                                int min) {
    constexpr std::int64_t kFirst = 32;
    std::int64_t minLength = min;
    std::int64_t desiredLength = min;
    if (bExpand) {
      if (old.empty()) {
        minLength = std::max<std::int64_t>(min, kFirst);
        desiredLength = kFirst;
      } else {
        const auto length = static_cast<std::int64_t>(old.size());
        minLength = std::max({length + 1, kFirst, std::int64_t{min}});
        desiredLength = std::max(length * 2, kFirst);
      }
      if (desiredLength < min) desiredLength = 2 * std::max<std::int64_t>(min, kFirst) / 64 * 64;
      if (minLength > INT_MAX) throw std::length_error("BetterList: list too long");
      desiredLength = std::clamp<std::int64_t>(desiredLength, minLength, INT_MAX);
    }
    BufferPool<T>& pool = BufferPool<T>::Shared();
    std::span<T> fresh = pool.Acquire(static_cast<int>(minLength),
                                      static_cast<int>(desiredLength), !bExpand);
    std::move(old.begin(), old.begin() + count, fresh.begin());
    pool.RecycleBuffer(old);
    return fresh;
  }

  // An empty list gives its buffer back; a list with spare slots moves to
  // an array of exactly `size` items (pooled if one is free).
  void Trim() {
    if (size <= 0) {
      Release();
    } else if (size < Capacity()) {
      ResizeBuffer(false, size);
    }
  }
};

}  // namespace vexora
