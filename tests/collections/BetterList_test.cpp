/*
 * Exercises a growable list that keeps its items in the first size slots of a longer buffer and
 * borrows that buffer from a pool shared by all lists of one element type. Growing, trimming,
 * releasing, moving and destroying a list therefore also change what the pool holds, and many
 * checks look at both sides. Tests that count pooled arrays use a Fresh<N> element type with a
 * number of its own, since a type already used elsewhere would bring leftover arrays. Editing,
 * searching, sorting and enumeration are checked mostly on plain integers.
 */
#include "vexora/collections/BetterList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "FreshPool.h"

// These tests run without an engine (the pool's frame is then 0), which is
// also how tools use the lists.

namespace vexora {
namespace {

using test::Capacity;
using test::Fresh;
using test::Items;

using Ints = std::vector<int>;

BetterList<int> ListOf(const Ints& items) {
  BetterList<int> list;
  for (int v : items) list.Add(v);
  return list;
}

TEST(BetterList, GrowsFrom32ByDoublingWhenThePoolIsEmpty) {
  using T = Fresh<1>;
  BetterList<T> list;
  EXPECT_TRUE(list.buffer.empty());
  // Pairs of total adds and the capacity expected after them. A buffer is doubled only by the add
  // that finds it full, so 32 items still fit in 32 and the 33rd moves to 64.
  const std::vector<std::pair<int, int>> capacityAfterAdds = {
      {1, 32}, {32, 32}, {33, 64}, {64, 64}, {65, 128}};
  int added = 0;
  for (auto [adds, capacity] : capacityAfterAdds) {
    while (added < adds) list.Add(T{added++});
    EXPECT_EQ(Capacity(list), capacity) << "after " << adds << " adds";
  }
  EXPECT_EQ(list.size, 65);
  for (int i = 0; i < 65; ++i) ASSERT_EQ(list.buffer[static_cast<std::size_t>(i)].v, i);
  // The arrays outgrown went back to the pool.
  auto& pool = BufferPool<T>::Shared();
  EXPECT_EQ(pool.FreeCount(32), 1);
  EXPECT_EQ(pool.FreeCount(64), 1);
  // The list still holds its array of 128, so none of that length is free.
  EXPECT_EQ(pool.FreeCount(128), 0);
}

// Twice the request, cut down to a multiple of 64: 100 becomes 200 and then 192, while 1000
// becomes 2000 and then 1984, which is 31 times 64.
TEST(BetterList, ReserveOfALargeCapacityDoublesItRoundedDownToAMultipleOf64) {
  BetterList<Fresh<2>> fresh;
  fresh.Reserve(100);
  EXPECT_EQ(Capacity(fresh), 192);

  BetterList<Fresh<3>> grown;
  grown.Add({7});
  ASSERT_EQ(Capacity(grown), 32);
  grown.Reserve(1000);
  EXPECT_EQ(Capacity(grown), 1984);
  EXPECT_EQ(grown.size, 1);
  EXPECT_EQ(grown.buffer[0].v, 7);

  // A capacity already there changes nothing.
  Fresh<3>* before = grown.buffer.data();
  // Equal to the present capacity, so it must return early; applying the doubling rule again would
  // give 3968.
  grown.Reserve(1984);
  grown.Reserve(0);
  EXPECT_EQ(grown.buffer.data(), before);
}

TEST(BetterList, ReleasedArraysServeTheNextListOfTheSameElementType) {
  using T = Fresh<4>;
  auto& pool = BufferPool<T>::Shared();
  BetterList<T> first;
  first.Add({});
  // Addresses are kept because equal lengths alone would not prove that the same array is used
  // again.
  T* array32 = first.buffer.data();
  for (int i = 1; i < 33; ++i) first.Add({i});
  T* array64 = first.buffer.data();
  ASSERT_EQ(Capacity(first), 64);

  first.Release();
  EXPECT_TRUE(first.buffer.empty());
  EXPECT_EQ(first.size, 0);
  // This one was given back by the growth at the 33rd add, the 64 only by Release.
  EXPECT_EQ(pool.FreeCount(32), 1);
  EXPECT_EQ(pool.FreeCount(64), 1);
  EXPECT_EQ(BufferPool<Fresh<5>>::Shared().BucketCount(), 0);  // other types have their own

  BetterList<T> next;
  next.Add({});
  // Both arrays are long enough for a first add, and the shorter is taken.
  EXPECT_EQ(next.buffer.data(), array32);
  for (int i = 1; i < 33; ++i) next.Add({i});
  EXPECT_EQ(next.buffer.data(), array64);
  EXPECT_EQ(pool.FreeCount(64), 0);
  EXPECT_EQ(pool.FreeCount(32), 1);  // given back again by the growth
}

TEST(BetterList, GrowingTakesTheShortestFreeArrayThatIsLongEnough) {
  using T = Fresh<6>;
  auto& pool = BufferPool<T>::Shared();
  {
    BetterList<T> a;
    BetterList<T> b;
    a.Reserve(100);
    b.Reserve(1000);
    ASSERT_EQ(Capacity(a), 192);
    ASSERT_EQ(Capacity(b), 1984);
  }  // destroyed lists give their arrays back
  EXPECT_EQ(pool.FreeCount(192), 1);
  EXPECT_EQ(pool.FreeCount(1984), 1);

  BetterList<T> list;
  list.Add({});
  EXPECT_EQ(Capacity(list), 192);  // not 32: a long enough array was free
  // Ends with 193 items. The last add finds 192 slots full and asks for 384, for which the free
  // array of 1984 is the shortest that fits.
  for (int i = 1; i < 193; ++i) list.Add({i});
  EXPECT_EQ(Capacity(list), 1984);
  // The first item written beyond the old array.
  EXPECT_EQ(list.buffer[192].v, 192);
  EXPECT_EQ(pool.BucketCount(), 2);  // no bucket for 32 or 384 was needed
}

TEST(BetterList, MovingHandsTheBufferOver) {
  using T = Fresh<7>;
  BetterList<T> a;
  a.Add({1});
  T* array = a.buffer.data();
  BetterList<T> b(std::move(a));
  EXPECT_TRUE(a.buffer.empty());
  EXPECT_EQ(a.size, 0);
  EXPECT_EQ(b.buffer.data(), array);
  EXPECT_EQ(b.size, 1);

  BetterList<T> c;
  c.Add({2});
  c = std::move(b);  // c's own array goes back to the pool
  EXPECT_EQ(c.buffer.data(), array);
  // The single free array is the one c held before the assignment. The array that went from a to b
  // to c never passed through the pool.
  EXPECT_EQ(BufferPool<T>::Shared().FreeCount(32), 1);
}

struct InsertCase {
  int index;
  Ints expected;
};

// An index equal to size, beyond it or negative appends instead of throwing, so a wrong index
// shows only in the resulting order.
TEST(BetterList, InsertPlacesInsideTheItemsAndAppendsForAnyOtherIndex) {
  const std::vector<InsertCase> cases = {
      {0, {9, 1, 2, 3}}, {1, {1, 9, 2, 3}}, {2, {1, 2, 9, 3}},
      {3, {1, 2, 3, 9}}, {8, {1, 2, 3, 9}}, {-1, {1, 2, 3, 9}},
  };
  for (const auto& c : cases) {
    BetterList<int> list = ListOf({1, 2, 3});
    list.Insert(c.index, 9);
    EXPECT_EQ(Items(list), c.expected) << "index " << c.index;
  }
  BetterList<int> empty;
  empty.Insert(5, 4);
  EXPECT_EQ(Items(empty), Ints{4});
}

TEST(BetterList, InsertIntoAFullListGrowsFirst) {
  BetterList<int> list;
  Ints expected;
  for (int i = 0; i < 32; ++i) {
    list.Add(i);
    expected.push_back(i);
  }
  ASSERT_EQ(Capacity(list), 32);
  // All 32 slots are taken, so the buffer must grow before the shift; shifting first would push
  // the last item out of the array.
  list.Insert(0, -1);
  expected.insert(expected.begin(), -1);
  EXPECT_EQ(Capacity(list), 64);
  EXPECT_EQ(Items(list), expected);
}

struct RemoveAtCase {
  int index;
  Ints expected;
};

TEST(BetterList, RemoveAtShiftsDownAndClearsTheFreedSlot) {
  const std::vector<RemoveAtCase> cases = {
      {0, {2, 3}}, {1, {1, 3}}, {2, {1, 2}}, {3, {1, 2, 3}}, {-1, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    BetterList<int> list = ListOf({1, 2, 3});
    list.RemoveAt(c.index);
    EXPECT_EQ(Items(list), c.expected) << "index " << c.index;
    // Size is 2 only where an item was really removed. The slot behind the new end must then hold
    // a default value, so that the buffer does not keep a removed item alive.
    if (list.size == 2) {
      EXPECT_EQ(list.buffer[2], 0) << "index " << c.index;
    }
  }
  BetterList<int> none;
  none.RemoveAt(0);
  EXPECT_TRUE(none.buffer.empty());
}

// Popping an empty list gives a default value and takes no buffer. A caller who must tell this
// from a stored default has to look at size first.
TEST(BetterList, PopTakesTheLastItemAndClearsItsSlot) {
  BetterList<std::string> empty;
  EXPECT_EQ(empty.Pop(), "");
  EXPECT_TRUE(empty.buffer.empty());

  BetterList<int> list = ListOf({1, 2, 3});
  EXPECT_EQ(list.Pop(), 3);
  EXPECT_EQ(Items(list), (Ints{1, 2}));
  EXPECT_EQ(list.buffer[2], 0);
  list.Clear();
  // The buffer still holds 1 and 2 here, so the 0 shows that Pop goes by size and not by what the
  // slots contain.
  EXPECT_EQ(list.Pop(), 0);
  EXPECT_EQ(list.size, 0);
}

TEST(BetterList, ClearKeepsTheBufferAndTheIndexerChecksOnlyTheCapacity) {
  BetterList<int> list = ListOf({7, 8});
  int* array = list.buffer.data();
  list.Clear();
  EXPECT_EQ(list.size, 0);
  EXPECT_EQ(list.buffer.data(), array);
  EXPECT_EQ(list[0], 7);  // stale, but inside the capacity
  // Writing past size is accepted as long as the slot exists. Callers who want only live items
  // must compare the index with size themselves.
  list[31] = 5;
  EXPECT_EQ(list.buffer[31], 5);
  EXPECT_THROW(list[32], std::out_of_range);
  EXPECT_THROW(list[-1], std::out_of_range);
  BetterList<int> none;
  EXPECT_THROW(none[0], std::out_of_range);
}

TEST(BetterList, SearchesLookOnlyAtTheFirstSizeItems) {
  BetterList<int> none;
  EXPECT_EQ(none.IndexOf(1), -1);
  EXPECT_FALSE(none.Contains(1));
  EXPECT_FALSE(none.Remove(1));

  BetterList<int> list = ListOf({5, 6, 5});
  EXPECT_EQ(list.IndexOf(5), 0);
  EXPECT_EQ(list.IndexOf(6), 1);
  EXPECT_EQ(list.IndexOf(7), -1);
  EXPECT_EQ(list.IndexOf(0), -1);  // the empty slots are not searched
  // Only the first match goes, so the second 5 stays.
  EXPECT_TRUE(list.Remove(5));
  EXPECT_EQ(Items(list), (Ints{6, 5}));
  EXPECT_FALSE(list.Remove(9));
  list.Clear();
  EXPECT_FALSE(list.Contains(6));  // still in the buffer, no longer in the list
}

TEST(BetterList, ToArrayTrimsToTheItemsAndReturnsTheOwnBuffer) {
  using T = Fresh<8>;
  auto& pool = BufferPool<T>::Shared();
  BetterList<T> list;
  for (int i = 0; i < 3; ++i) list.Add({i + 1});
  T* array32 = list.buffer.data();

  // The span is a view of the list's own buffer, not a copy, so it must not be used once the list
  // has given that buffer away.
  std::span<T> array = list.ToArray();
  EXPECT_EQ(array.size(), 3u);
  EXPECT_EQ(array.data(), list.buffer.data());
  EXPECT_EQ(list.buffer.size(), 3u);
  EXPECT_EQ(Items(list), (std::vector<T>{{1}, {2}, {3}}));
  EXPECT_EQ(pool.FreeCount(32), 1);

  // Trimming takes a free array of exactly that length.
  T* array3 = array.data();
  // Puts the array of 3 in the pool next to the one of 32. The first add below needs more than 3
  // slots and takes the 32; trimming to three items then finds the 3 again.
  list.Release();
  BetterList<T> other;
  for (int i = 0; i < 3; ++i) other.Add({i});
  EXPECT_EQ(other.buffer.data(), array32);
  EXPECT_EQ(other.ToArray().data(), array3);

  // An empty list gives its buffer back and has none.
  BetterList<T> empty;
  empty.Add({});
  empty.Clear();
  EXPECT_TRUE(empty.ToArray().empty());
  EXPECT_TRUE(empty.buffer.empty());
  // The array of 32 came back when other was trimmed, was borrowed by empty, and has now been
  // returned once more.
  EXPECT_EQ(pool.FreeCount(32), 1);
}

// The index is a position in the list and start one in the collection. The expected items are left
// blank in the cases that must throw.
struct InsertRangeCase {
  int index;
  int start;
  int rangeCount;
  Ints expected;
};

// A count of zero or less inserts nothing, and one above the collection's length is lowered to it,
// so 9 copies all four items.
TEST(BetterList, InsertRangeCopiesUpToRangeCountItemsFromTheStartIndex) {
  const Ints collection = {10, 20, 30, 40};
  const std::vector<InsertRangeCase> cases = {
      {0, 0, 2, {10, 20, 1, 2, 3}},
      {1, 1, 3, {1, 20, 30, 40, 2, 3}},
      {3, 1, 2, {1, 2, 3, 20, 30}},
      {2, 0, 9, {1, 2, 10, 20, 30, 40, 3}},  // count capped by the collection
      {1, 0, 0, {1, 2, 3}},
      {1, 0, -3, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    BetterList<int> list = ListOf({1, 2, 3});
    list.InsertRange(c.index, c.start, collection, c.rangeCount);
    EXPECT_EQ(Items(list), c.expected) << c.index << "," << c.start << "," << c.rangeCount;
  }
  BetterList<int> list = ListOf({1, 2, 3});
  list.AddRange(collection, 3);
  EXPECT_EQ(Items(list), (Ints{1, 2, 3, 10, 20, 30}));
  // Without a start index the copy begins at the collection's first item.
  list.InsertRange(0, collection, 1);
  EXPECT_EQ(Items(list), (Ints{10, 1, 2, 3, 10, 20, 30}));
}

// The count is capped by the whole collection, not by what is left after the start index. With
// start 2 and count 4 the cap changes nothing, the copy would end at 6 of 4 items, and the call
// throws.
TEST(BetterList, InsertRangeRejectsBadIndicesBeforeChangingAnything) {
  const Ints collection = {10, 20, 30, 40};
  const std::vector<InsertRangeCase> cases = {
      {0, 5, 2, {}},   // the start index is tested against the list's size
      {4, 0, 1, {}},   // past the end of the list
      {-1, 0, 1, {}},
      {0, -1, 1, {}},
      {0, 2, 4, {}},   // the copy would run past the end of the collection
  };
  for (const auto& c : cases) {
    BetterList<int> list = ListOf({1, 2, 3});
    int* array = list.buffer.data();
    EXPECT_THROW(list.InsertRange(c.index, c.start, collection, c.rangeCount), std::out_of_range)
        << c.index << "," << c.start << "," << c.rangeCount;
    EXPECT_EQ(Items(list), (Ints{1, 2, 3}));
    // The same address shows that no new buffer was taken before the throw.
    EXPECT_EQ(list.buffer.data(), array);
  }
  // An absent collection is not an error, whatever the indices.
  BetterList<int> list = ListOf({1, 2, 3});
  // The test for an absent collection comes before the index checks, or 99 and -4 would throw.
  list.InsertRange(99, -4, std::span<const int>{}, 5);
  EXPECT_EQ(Items(list), (Ints{1, 2, 3}));
}

TEST(BetterList, InsertRangeGrowsToFitAndKeepsTheOrder) {
  BetterList<int> list;
  Ints expected;
  for (int i = 0; i < 30; ++i) {
    list.Add(i);
    expected.push_back(i);
  }
  const Ints collection = {100, 101, 102, 103};
  // 30 items and 4 more pass the capacity of 32, so one call both grows the buffer and opens a gap
  // in the middle.
  list.InsertRange(10, collection, 4);
  expected.insert(expected.begin() + 10, collection.begin(), collection.end());
  EXPECT_EQ(Capacity(list), 64);
  EXPECT_EQ(Items(list), expected);
}

TEST(BetterList, InsertRangeFromItsOwnBufferCopiesTheItemsAsTheyWere) {
  // Strings show it: items moved away by a shift or a growth read as empty.
  using Strings = std::vector<std::string>;
  BetterList<std::string> list;
  for (const char* s : {"alpha", "bravo", "charlie"}) list.Add(s);
  // The source is the items alpha and bravo, and bravo lies in the part that must shift to make
  // room. Copying after the shift would read a slot already moved from.
  list.InsertRange(1, 0, list.buffer.first(3), 2);
  EXPECT_EQ(Items(list), (Strings{"alpha", "alpha", "bravo", "bravo", "charlie"}));

  Strings expected = Items(list);
  // Fills the list to exactly 32 so that the next range has to grow it.
  while (list.size < 32) {
    list.Add("item " + std::to_string(list.size) + " long enough not to be inline");
    expected.push_back(list.buffer[static_cast<std::size_t>(list.size - 1)]);
  }
  // The span points into the buffer that this call replaces, so the two source items must be
  // secured before growth moves them and gives the old array back.
  list.AddRange(list.buffer.subspan(30, 2), 2);  // grows to 64
  expected.push_back(expected[30]);
  expected.push_back(expected[31]);
  EXPECT_EQ(Capacity(list), 64);
  EXPECT_EQ(Items(list), expected);
}

struct Keyed {
  int key;
  int order;  // position before sorting, to check stability
  bool operator==(const Keyed&) const = default;
};

std::vector<Keyed> StableSorted(std::vector<Keyed> items) {
  std::stable_sort(items.begin(), items.end(),
                   [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
  return items;
}

// The result is compared with std::stable_sort, and equality of Keyed includes order, so swapping
// two equal keys fails the test. For the keys 2, 1, 2, 1, 0 the original positions must come out
// as 4, 1, 3, 0, 2.
TEST(BetterList, SortIsAStableAscendingSortByTheComparer) {
  std::vector<std::vector<int>> keyLists = {
      {3, 1, 2}, {}, {1}, {2, 1}, {5, 4, 3, 2, 1}, {1, 1, 1}, {2, 1, 2, 1, 0}, {1, 2, 3, 4},
  };
  // A fixed seed gives the same lists on each run. Keys are limited to five values, so the longer
  // lists are full of ties.
  std::mt19937 random(7);
  for (int n : {7, 33, 100}) {
    std::vector<int> keys;
    for (int i = 0; i < n; ++i) keys.push_back(static_cast<int>(random() % 5));
    keyLists.push_back(keys);
  }
  // Negative, zero and positive results mean before, equal and after. The difference cannot
  // overflow because the keys lie between 0 and 5.
  BetterList<Keyed>::CompareFunc byKey = [](const Keyed& l, const Keyed& r) {
    return l.key - r.key;
  };
  for (const auto& keys : keyLists) {
    std::vector<Keyed> items;
    BetterList<Keyed> list;
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
      items.push_back({keys[static_cast<std::size_t>(i)], i});
      list.Add(items.back());
    }
    list.Sort(byKey);
    EXPECT_EQ(Items(list), StableSorted(items)) << "n=" << keys.size();
  }
}

TEST(BetterList, EnumerationReadsTheSizeAfreshAtEachStep) {
  BetterList<int> none;
  EXPECT_FALSE(none.GetEnumerator().MoveNext());
  for (int v : none) ADD_FAILURE() << v;

  BetterList<int> list = ListOf({1, 2, 3});
  Ints seen;
  // The item is held by reference, so adding inside the loop relies on spare capacity; a growth
  // would leave v pointing into the old array.
  for (int& v : list) {
    seen.push_back(v);
    if (v == 2) list.Add(4);  // visited: the walk reads size afresh
  }
  EXPECT_EQ(seen, (Ints{1, 2, 3, 4}));

  seen.clear();
  auto walk = list.GetEnumerator();
  while (walk.MoveNext()) {
    seen.push_back(walk.Current());
    if (walk.Current() == 2) list.Clear();  // ends the walk
  }
  EXPECT_EQ(seen, (Ints{1, 2}));
  EXPECT_FALSE(walk.MoveNext());

  // Made before the first Add: the first step sees what was added since.
  BetterList<int> later;
  // The list has no buffer yet, so the walk cannot rely on a buffer or size remembered from this
  // moment.
  auto early = later.GetEnumerator();
  later.Add(7);
  later.Add(8);
  seen.clear();
  while (early.MoveNext()) seen.push_back(early.Current());
  EXPECT_EQ(seen, (Ints{7, 8}));
  later.Add(9);
  EXPECT_FALSE(early.MoveNext()) << "an ended walk does not restart";

  // A const list must offer its own way to iterate, handing out const references.
  const BetterList<int> fixed = ListOf({5, 6});
  seen.clear();
  for (const int& v : fixed) seen.push_back(v);
  EXPECT_EQ(seen, (Ints{5, 6}));
}

}  // namespace
}  // namespace vexora
