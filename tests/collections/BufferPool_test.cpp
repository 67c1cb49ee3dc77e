#include "vexora/collections/BufferPool.h"

#include <gtest/gtest.h>

#include <vector>

#include "FreshPool.h"
#include "vexora/collections/BetterList.h"
#include "vexora/core/Time.h"
#include "vexora_test/AllocationCounter.h"  // replaces operator new: in this file only
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

using test::Capacity;
using test::Fresh;

class BufferPoolFrames : public test::EngineFixture {};

TEST_F(BufferPoolFrames, EmptiesAnIdleOddBucketWhenTheCleanStepReachesItButNeverAPowerOfTwo) {
  using T = Fresh<20>;
  auto& pool = BufferPool<T>::Shared();
  Step();
  ASSERT_EQ(Time::frameCount(), 1);
  {
    BetterList<T> grown;
    for (int i = 0; i < 33; ++i) grown.Add({i});
    BetterList<T> reserved;
    reserved.Reserve(100);
  }
  BetterList<T> probe;
  probe.Add({});  // takes the 32
  ASSERT_EQ(pool.BucketCount(), 3);
  ASSERT_EQ(pool.FreeCount(64), 1);
  ASSERT_EQ(pool.FreeCount(192), 1);

  // One pair of lookups per frame, of the 32 bucket only; the clean step
  // that each frame's first lookup runs examines the buckets in turn.
  auto frame = [&] {
    Step();
    probe.Release();
    probe.Add({});
  };
  for (int i = 0; i < 11999; ++i) frame();  // 11,999 frames idle: too soon
  EXPECT_EQ(pool.FreeCount(192), 1);
  // Frames 12,001 to 12,003 examine the buckets of 32, 64 and 192.
  std::vector<int> left;
  for (int i = 0; i < 3; ++i) {
    frame();
    left.push_back(pool.FreeCount(192));
  }
  EXPECT_EQ(left, (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(pool.BucketCount(), 3);  // the bucket itself stays

  for (int i = 0; i < 2 * pool.CollectCondition(); ++i) frame();
  EXPECT_EQ(pool.FreeCount(64), 1);

  BetterList<T> again;
  again.Reserve(100);
  EXPECT_EQ(Capacity(again), 192);
}

TEST(BufferPool, KeepsOneBucketPerLengthInAscendingOrder) {
  using T = Fresh<21>;
  auto& pool = BufferPool<T>::Shared();
  for (int n : {9, 3, 5, 3, 40, 1, 9}) {
    BetterList<T> list;
    for (int i = 0; i < n; ++i) list.Add({i});
    ASSERT_EQ(list.ToArray().size(), static_cast<std::size_t>(n));
  }
  std::vector<int> lengths;
  for (int i = 0; i < pool.BucketCount(); ++i) lengths.push_back(pool.BucketLength(i));
  EXPECT_EQ(lengths, (std::vector<int>{1, 3, 5, 9, 32, 40, 64}));
  // A length seen twice was served the second time by the array of the first.
  for (int length : lengths) EXPECT_EQ(pool.FreeCount(length), 1) << length;
  EXPECT_EQ(pool.FreeCount(2), 0);
}

// Grows, edits, sorts, trims and releases two lists of several sizes.
template <class T>
void Cycle(BetterList<T>& a, BetterList<T>& b) {
  for (int n : {5, 40, 100, 700}) {
    for (int i = 0; i < n; ++i) a.Add({i});
    a.Insert(0, {-1});
    a.RemoveAt(1);
    a.Sort([](const T& l, const T& r) { return r.v - l.v; });
    a.Pop();
    b.Reserve(2 * n);
    b.AddRange(a.buffer.first(static_cast<std::size_t>(a.size)), a.size);
    b.InsertRange(1, a.buffer.first(3), 3);
    a.Clear();
    b.ToArray();
    a.Release();
    b.Release();
  }
}

TEST_F(BufferPoolFrames, SteadyUseAllocatesNothingOnceThePoolIsWarm) {
  using T = Fresh<22>;
  BetterList<T> a;
  BetterList<T> b;
  for (int i = 0; i < 2; ++i) {
    Step();
    Cycle(a, b);
  }
  const int spare = BufferPool<T>::Shared().SpareNodeCount();
  long allocations = 0;
  for (int i = 0; i < 5; ++i) {
    Step();
    test::AllocationCounter::Reset();
    test::AllocationCounter::Start();
    Cycle(a, b);
    test::AllocationCounter::Stop();
    allocations += test::AllocationCounter::Count();
  }
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(BufferPool<T>::Shared().SpareNodeCount(), spare);
}

}  // namespace
}  // namespace vexora
