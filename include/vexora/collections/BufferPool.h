#pragma once
// BufferPool<T>: the arrays that every BetterList<T> borrows, one pool per
// element type for the whole process (BufferPool<T>::Shared()).
//
// The pool keeps one bucket per exact array length, in a table sorted by
// length. Buckets are created on demand and never removed. Free arrays
// join a bucket at its end and leave from its front (oldest first); they
// are not cleared on the way in, so they may hold stale items. The linked
// nodes that carry free arrays are kept on a spare list and reused, so a
// warm pool allocates nothing.
//
// Memory goes back slowly, on purpose: every bucket lookup first runs a
// clean step that, at most once per frame (PoolFrame::Now()), examines the
// next bucket in turn; a bucket whose length is not a power of two and
// that no lookup returned for collectCondition (12,000) frames loses its
// free arrays.
// Power-of-two buckets, which ordinary growth produces, are never emptied.
//
// Main thread only: nothing is locked. The pool owns its free arrays; an
// array handed out by Acquire() belongs to the caller until it is given
// back with RecycleBuffer(), which takes only arrays that came from
// Acquire() (the pool frees them with delete[]).

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <list>
#include <span>

#include "vexora/collections/BufferPoolNodeList.h"
#include "vexora/collections/PoolFrame.h"

namespace vexora {

template <class T>
class BufferPool {
 public:
  // One bucket: the free arrays of exactly `bufferLength` items.
  struct BufferPoolNode {
    int bufferLength = 0;
    std::int64_t lastUsedFrame = 0;            // last lookup that returned it
    std::list<std::span<T>> bufferPool;        // free arrays, oldest first
  };

  // Orders buckets by length: x's length minus y's.
  struct PoolNodeCompare {
    int operator()(const BufferPoolNode& x, const BufferPoolNode& y) const {
      return x.bufferLength - y.bufferLength;
    }
  };

  BufferPool(const BufferPool&) = delete;
  BufferPool& operator=(const BufferPool&) = delete;

  // The process-wide pool of T. It is never destroyed, so lists that are
  // destroyed late (static ones) can still give their arrays back.
  static BufferPool& Shared() {
    static BufferPool* const pool = new BufferPool();
    return *pool;
  }

  // An array of at least `minLength` items (exactly that many when
  // `bStrictLength`): the oldest free array of the bucket that the lookup
  // finds, or else a new array of `desiredLength` value-initialised items.
  // Ownership passes to the caller.
  std::span<T> Acquire(int minLength, int desiredLength, bool bStrictLength) {
    BufferPoolNode& node = GetCachedBufferPoolNode(minLength, desiredLength, bStrictLength);
    if (!node.bufferPool.empty()) {
      auto first = node.bufferPool.begin();
      std::span<T> array = *first;
      *first = {};
      _invalidNode.splice(_invalidNode.end(), node.bufferPool, first);
      return array;
    }
    return {new T[static_cast<std::size_t>(desiredLength)](),
            static_cast<std::size_t>(desiredLength)};
  }

  // Takes back an array (of any length) into the bucket of its own length.
  // An empty span is ignored. Never throws: should the pool be unable to
  // file the array (out of memory), the array is freed instead.
  void RecycleBuffer(std::span<T> dirtyBuffer) noexcept {
    if (dirtyBuffer.empty()) return;
    try {
      int length = static_cast<int>(dirtyBuffer.size());
      AppendBufferNode(GetCachedBufferPoolNode(length, length, true).bufferPool, dirtyBuffer);
    } catch (...) {
      delete[] dirtyBuffer.data();
    }
  }

  // Inspection, for diagnostics and tests.
  int BucketCount() const { return _bufferMap.Count(); }
  int BucketLength(int index) const { return _bufferMap[index].bufferLength; }
  // Free arrays in the bucket of exactly `length` (0 when there is none).
  int FreeCount(int length) const {
    int found = BinarySearch(length);
    return found < 0 ? 0 : static_cast<int>(_bufferMap[found].bufferPool.size());
  }
  int SpareNodeCount() const { return static_cast<int>(_invalidNode.size()); }
  int CollectCondition() const { return collectCondition; }

 private:
  BufferPool() = default;
  ~BufferPool() = default;

  // Runs the clean step, then finds the bucket for a request:
  //  - strict: the bucket of exactly minLength, free arrays or not;
  //  - not strict: the shortest bucket of at least minLength that has a
  //    free array;
  // failing that, the bucket of exactly desiredLength, created (empty) if
  // needed. The bucket returned is marked as used in this frame. The
  // reference lasts until the next lookup (which may insert a bucket).
  BufferPoolNode& GetCachedBufferPoolNode(int minLength, int desiredLength, bool bStrictLength) {
    const std::int64_t frame = PoolFrame::Now();
    CleanOldBuffer(frame);
    const int count = _bufferMap.Count();
    if (count > 0) {
      int found = BinarySearch(minLength);
      if (bStrictLength) {
        if (found >= 0) return Touch(found, frame);
      } else {
        for (int i = found >= 0 ? found : ~found; i < count; ++i) {
          if (!_bufferMap[i].bufferPool.empty()) return Touch(i, frame);
        }
      }
    }
    int at = BinarySearch(desiredLength);
    if (at >= 0) return Touch(at, frame);
    return Touch(InsertBucket(~at, desiredLength), frame);
  }

  // Rare (once per length), so kept out of the lookup's fast path.
  [[gnu::noinline]] int InsertBucket(int index, int bufferLen) {
    _bufferMap.Insert(index, CreateNewNode(bufferLen));
    return index;
  }

  // Files an array at the end of a bucket, on a spare node when there is one.
  void AppendBufferNode(std::list<std::span<T>>& bufferPool, std::span<T> recyclingBuffer) {
    if (!_invalidNode.empty()) {
      auto last = std::prev(_invalidNode.end());
      *last = recyclingBuffer;
      bufferPool.splice(bufferPool.end(), _invalidNode, last);
    } else {
      bufferPool.push_back(recyclingBuffer);
    }
  }

  static BufferPoolNode CreateNewNode(int bufferLen) {
    BufferPoolNode node;
    node.bufferLength = bufferLen;
    return node;
  }

  // True for 0 as well; no bucket has length 0.
  static bool IsPowerOfTwo(int n) { return (n & (n - 1)) == 0; }

  // At most once per frame: examines the next bucket in turn and, if its
  // length is not a power of two and it was idle for collectCondition
  // frames, frees its arrays together with their nodes.
  void CleanOldBuffer(std::int64_t frame) {
    const int count = _bufferMap.Count();
    if (count == 0 || frame == lastCleanFrame) return;
    lastCleanFrame = frame;
    if (collectIndex >= count) collectIndex = 0;
    BufferPoolNode& node = _bufferMap[collectIndex++];
    if (IsPowerOfTwo(node.bufferLength)) return;
    if (frame - node.lastUsedFrame >= collectCondition) {
      node.lastUsedFrame = frame;
      for (std::span<T> array : node.bufferPool) delete[] array.data();
      node.bufferPool.clear();
    }
  }

  // Index of the bucket of exactly `length`, or the bitwise complement of
  // the index where it would be inserted.
  int BinarySearch(int length) const {
    cachedSerchNode.bufferLength = length;
    int lo = 0;
    int hi = _bufferMap.Count() - 1;
    while (lo <= hi) {
      int mid = lo + (hi - lo) / 2;
      int order = poolCompare(_bufferMap[mid], cachedSerchNode);
      if (order == 0) return mid;
      if (order < 0) {
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    return ~lo;
  }

  BufferPoolNode& Touch(int index, std::int64_t frame) {
    BufferPoolNode& node = _bufferMap[index];
    node.lastUsedFrame = frame;
    return node;
  }

  int collectIndex = 0;
  std::int64_t lastCleanFrame = 0;
  int collectCondition = 12000;
  // The one search key, reused by every lookup (only its length is set).
  mutable BufferPoolNode cachedSerchNode;
  PoolNodeCompare poolCompare;
  std::list<std::span<T>> _invalidNode;   // spare nodes, items cleared
  BufferPoolNodeList<BufferPoolNode> _bufferMap;  // ascending bufferLength
};

}  // namespace vexora
